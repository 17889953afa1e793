// Time controls as the programs write and say them: "600+5" on the wire (seconds for each
// side, seconds added per move; empty for a game without a clock), "10 minutos mais 5
// segundos por jogada" in words, and the choices the centre offers when inviting.

/** A game's time control in whole seconds; baseSeconds 0 is a game without a clock. */
export interface TimeControl {
  baseSeconds: number;
  incrementSeconds: number;
}

/** A game without a clock: what a peer that sends no control gets. */
export const noClock: TimeControl = { baseSeconds: 0, incrementSeconds: 0 };

/** The longest game a side may have (four hours) and the largest increment (a minute). */
const longestBaseSeconds = 4 * 60 * 60;
const largestIncrementSeconds = 60;

/** The choices offered when inviting, the most usual first, as the desktop centre offers them. */
export const timeControlChoices: readonly TimeControl[] = [
  noClock,
  { baseSeconds: 5 * 60, incrementSeconds: 0 },
  { baseSeconds: 10 * 60, incrementSeconds: 5 },
  { baseSeconds: 15 * 60, incrementSeconds: 10 },
  { baseSeconds: 30 * 60, incrementSeconds: 0 },
];

/** The wire form: "600+5", "300+0"; "" for a game without a clock. */
export function formatTimeControl(control: TimeControl): string {
  return control.baseSeconds > 0 ? `${control.baseSeconds}+${control.incrementSeconds}` : '';
}

/**
 * Reads the wire form. "", "0" and "0+0" are a game without a clock; "600" is "600+0". Whole
 * seconds, no sign or blank, within the bounds, and an increment needs a base: else null.
 */
export function readTimeControl(text: string): TimeControl | null {
  const match = /^(?:([0-9]{1,5})(?:\+([0-9]{1,2}))?)?$/.exec(text);
  if (!match) return null;
  const baseSeconds = Number(match[1] ?? 0);
  const incrementSeconds = Number(match[2] ?? 0);
  if (baseSeconds > longestBaseSeconds || incrementSeconds > largestIncrementSeconds ||
      (baseSeconds === 0 && incrementSeconds > 0))
    return null;
  return { baseSeconds, incrementSeconds };
}

/** A duration in words: "9 minutos e 5 segundos", "1 hora e 2 minutos", "0 segundos". */
export function durationWords(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  const unit = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  const rest = seconds % 60;
  const parts = [hours ? unit(hours, 'hora', 'horas') : '', minutes ? unit(minutes, 'minuto', 'minutos') : '',
    rest || (!hours && !minutes) ? unit(rest, 'segundo', 'segundos') : ''].filter(Boolean);
  return parts.length > 1 ? `${parts.slice(0, -1).join(', ')} e ${parts.at(-1)}` : parts[0];
}

/** A time control in words: "Sem relógio", "5 minutos", "10 minutos mais 5 segundos por jogada". */
export function timeControlWords(control: TimeControl): string {
  if (control.baseSeconds === 0) return 'Sem relógio';
  const base = durationWords(control.baseSeconds * 1000);
  return control.incrementSeconds > 0
    ? `${base} mais ${durationWords(control.incrementSeconds * 1000)} por jogada` : base;
}

/**
 * A clock's figure as a clock face shows it: "4:59", "0:07", from an hour "1:02:03". Whole
 * seconds rounded down, as the game window shows them, so that the face never shows time the
 * player does not have.
 */
export function clockFace(ms: number): string {
  const seconds = Math.floor(Math.max(0, ms) / 1000);
  const two = (n: number) => String(n).padStart(2, '0');
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  return hours > 0 ? `${hours}:${two(minutes)}:${two(seconds % 60)}` : `${minutes}:${two(seconds % 60)}`;
}

/** Which side's clock runs. */
export type RunningSide = 'white' | 'black' | 'none';

/**
 * Each side's time left at `now`, counted down from a reading of the clock: the running
 * side's clock has run since `since`; never below 0.
 */
export function timesLeftAt(reading: { whiteMs: number; blackMs: number }, running: RunningSide, since: number, now: number) {
  const passed = Math.max(0, now - since);
  return {
    whiteMs: Math.max(0, reading.whiteMs - (running === 'white' ? passed : 0)),
    blackMs: Math.max(0, reading.blackMs - (running === 'black' ? passed : 0)),
  };
}
