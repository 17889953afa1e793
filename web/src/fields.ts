// Splitting and number reading shared by every wire text: the same rules as the programs.

/** The largest user code or game number the server issues. */
export const maximumCode = 2147483647;

/** Field `index` (from 0) of `text` split at `separator`; beyond the last field, empty. */
export function fieldOf(text: string, separator: string, index: number): string {
  const fields = text.split(separator);
  return index < fields.length ? fields[index] : '';
}

/** The lines of a text: CR LF, LF or CR end each one; a final line end adds no line. */
export function splitLines(text: string): string[] {
  if (text === '') return [];
  const lines = text.split(/\r\n|\n|\r/);
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}

/** Digits only, within [minimum, maximum]; anything else (signs, blanks, 19 digits) is null. */
export function parseWholeNumber(text: string, minimum: number, maximum: number): number | null {
  if (!/^[0-9]{1,18}$/.test(text)) return null;
  const value = Number(text);
  return value >= minimum && value <= maximum ? value : null;
}

/** A user code or game number: 1 up to maximumCode. */
export function parseCode(text: string): number | null {
  return parseWholeNumber(text, 1, maximumCode);
}

/**
 * A number read as far as it goes, as the centre reads presence fields: leading blanks, a
 * sign, the digits that follow; no digits give 0. Clamped to a 32-bit whole number.
 */
export function leadingNumberOf(text: string): number {
  const match = /^ *([+-]?)([0-9]*)/.exec(text);
  const digits = match?.[2] ?? '';
  if (digits === '') return 0;
  const value = Number(digits.length > 12 ? '9'.repeat(12) : digits) * (match?.[1] === '-' ? -1 : 1);
  return Math.max(-maximumCode - 1, Math.min(maximumCode, value));
}
