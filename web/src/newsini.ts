// The news file: an INI text whose section XADREZ holds MSGCount and MSG0 .. MSGn.
import { fieldOf, splitLines } from './fields';

/** The news lines of the INI text; none when the section or the count is missing. */
export function newsLines(ini: string): string[] {
  const values = new Map<string, string>();
  let inSection = false;
  for (const line of splitLines(ini)) {
    const trimmed = line.trim();
    if (trimmed.startsWith('[')) {
      inSection = trimmed.toUpperCase() === '[XADREZ]';
      continue;
    }
    const key = fieldOf(trimmed, '=', 0).toUpperCase();
    if (inSection && key !== '') values.set(key, trimmed.slice(key.length + 1));
  }
  const count = Number(values.get('MSGCOUNT') ?? '-1');
  if (!Number.isInteger(count) || count < 0) return [];
  const lines: string[] = [];
  for (let i = 0; i <= Math.min(count, 100); ++i) lines.push(values.get(`MSG${i}`) ?? '');
  return lines;
}
