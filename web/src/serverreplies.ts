// The replies of the login, presence, game-poll and puzzle record pages, read as the programs read them.
import { fieldOf, leadingNumberOf, maximumCode, parseWholeNumber, splitLines } from './fields';
import { squareOfLetter } from './squares';
import { durationWords, noClock, readTimeControl, TimeControl } from './timecontrol';

/** What a login reply says. */
export type LoginReading =
  | { kind: 'accepted'; code: number; name: string; session: string }
  | { kind: 'refused' }
  /** "DISABLED", "BADNEW" or a "WAIT" after wrong passwords: the server says why, in words to show. */
  | { kind: 'told'; message: string }
  /** "NEWPASS": the password is a one-time password; a new one must be chosen first. */
  | { kind: 'newPassword'; message: string }
  | { kind: 'empty' }
  | { kind: 'unreadable'; codeField: string };

/** The login's words that come with what to show. */
const loginWords: Record<string, 'told' | 'newPassword' | undefined> = { DISABLED: 'told', BADNEW: 'told', NEWPASS: 'newPassword' };

/**
 * Reads a login reply (also the password change's): "NOUSER" or "NOPASS" refuse; otherwise code TAB name (TAB session).
 * Line ends after the body are no part of it. A negative or non-numeric code is unreadable.
 */
export function readLoginAnswer(reply: string): LoginReading {
  const body = reply.replace(/[\r\n]+$/, '');
  if (body === 'NOUSER' || body === 'NOPASS') return { kind: 'refused' };
  if (body === '') return { kind: 'empty' };
  const codeField = fieldOf(body, '\t', 0);
  const told = loginWords[codeField];
  if (told) return { kind: told, message: fieldOf(body, '\t', 1) || 'O servidor recusou a entrada desta conta.' };
  const code = parseWholeNumber(codeField.trim(), 0, maximumCode);
  // A try too early after wrong passwords: the words first, then "WAIT" (after a code it is a name).
  if (code === null && fieldOf(body, '\t', 1) === 'WAIT') return { kind: 'told', message: codeField || 'O servidor recusou a entrada desta conta.' };
  if (code === null) return { kind: 'unreadable', codeField };
  return { kind: 'accepted', code, name: fieldOf(body, '\t', 1), session: fieldOf(body, '\t', 2) };
}

/** Invitation states of a presence line. */
export const invitationState = { waiting: 0, invited: 1, accepted: 2 } as const;

/** One presence line: another user on line and the game between the two. */
export interface PresenceEntry {
  code: number;
  name: string;
  state: number;
  game: number;
  /** The time control of the game between the two; an unreadable one is none. */
  control: TimeControl;
  /** Whether the game between the two is rated ("valendo rating"): the sixth field is "1". */
  rated: boolean;
  /** The seventh field: the user's rating in the class the ping asked for ("1532", "1500?"), or empty. */
  rating: string;
}

/** The longest presence reply taken as a failed ping ("NO"). */
export const longestFailedPresenceReply = 4;

/** One presence line as the centre reads it: numbers as far as they go. */
export function readPresenceLine(line: string): PresenceEntry {
  return {
    code: leadingNumberOf(fieldOf(line, '\t', 0)),
    name: fieldOf(line, '\t', 1),
    state: leadingNumberOf(fieldOf(line, '\t', 2)),
    game: leadingNumberOf(fieldOf(line, '\t', 3)),
    control: readTimeControl(fieldOf(line, '\t', 4)) ?? noClock,
    rated: fieldOf(line, '\t', 5) === '1',
    rating: fieldOf(line, '\t', 6),
  };
}

/**
 * The other users of a presence reply, or null when the reply changes nothing (4 characters
 * or fewer: a failed ping). Lines whose code is not above 0 are skipped; the caller's own line
 * gives no entry.
 */
export function readPresenceReply(reply: string, ownCode: number): PresenceEntry[] | null {
  if (reply.length <= longestFailedPresenceReply) return null;
  return splitLines(reply)
    .map(readPresenceLine)
    .filter((entry) => entry.code > 0 && entry.code !== ownCode);
}

/** What a "/xadrez/chgetlance.asp" reply asks for. */
export type GameReply =
  | { kind: 'nothing' }
  | { kind: 'message'; text: string }
  | { kind: 'move'; from: number; to: number; usedMs: number }
  | { kind: 'drawOfferToBlack' }
  | { kind: 'drawOfferToWhite' }
  | { kind: 'interrupted' }
  | { kind: 'gameOver'; result: string; reason: string };

/** Reads a chgetlance reply: fields split at "|", field 0 the code. */
export function readGameReply(reply: string): GameReply {
  const text = reply.replace(/[\r\n]+$/, '');
  const code = fieldOf(text, '|', 0);
  if (code.startsWith('130')) return { kind: 'interrupted' };
  const number = parseWholeNumber(code, 0, maximumCode);
  const first = fieldOf(text, '|', 1);
  switch (number) {
    case 0:
      return { kind: 'message', text: first };
    case 1: {
      const from = first.length >= 2 ? squareOfLetter(first[0]) : 0;
      const to = first.length >= 2 ? squareOfLetter(first[1]) : 0;
      const usedMs = parseWholeNumber(fieldOf(text, '|', 2), 0, Number.MAX_SAFE_INTEGER);
      return from && to && usedMs !== null ? { kind: 'move', from, to, usedMs } : { kind: 'nothing' };
    }
    case 3:
      return { kind: 'drawOfferToBlack' };
    case 4:
      return { kind: 'drawOfferToWhite' };
    case 150:
      return { kind: 'gameOver', result: fieldOf(text, '|', 2), reason: fieldOf(text, '|', 3) };
    default:
      return { kind: 'nothing' };
  }
}

/** The game's clock as the server keeps it ("/xadrez/chrelogio.asp"). */
export interface ClockReading {
  /** The time control in whole seconds; baseSeconds 0 for a game without a clock. */
  baseSeconds: number;
  incrementSeconds: number;
  /** With a limit, the time each side has left; without, the time each has used. */
  whiteMs: number;
  blackMs: number;
  /** The side whose clock runs: "white", "black" or "none". */
  running: 'white' | 'black' | 'none';
}

/**
 * Reads "control|whiteMs|blackMs|running"; null for anything else. Fields after the fourth
 * are ignored, as the programs ignore them, so that the server may add some.
 */
export function readClockReply(reply: string): ClockReading | null {
  const fields = reply.replace(/[\r\n]+$/, '').split('|');
  if (fields.length < 4) return null;
  const control = readTimeControl(fields[0]);
  const whiteMs = parseWholeNumber(fields[1], 0, Number.MAX_SAFE_INTEGER);
  const blackMs = parseWholeNumber(fields[2], 0, Number.MAX_SAFE_INTEGER);
  const running = ({ '0': 'none', '1': 'white', '2': 'black' } as const)[fields[3] as '0' | '1' | '2'];
  if (!control || whiteMs === null || blackMs === null || !running) return null;
  return { ...control, whiteMs, blackMs, running };
}

/** The clock in words, for the clock question. */
export function clockWords(clock: ClockReading): string {
  const limited = clock.baseSeconds > 0;
  const what = limited ? 'restam' : 'usaram';
  const runningWords = clock.running === 'none' ? 'Nenhum relógio corre.'
    : `Corre o relógio das ${clock.running === 'white' ? 'brancas' : 'pretas'}.`;
  return `Brancas ${what} ${durationWords(clock.whiteMs)}; pretas ${what} ${durationWords(clock.blackMs)}. ${runningWords}`;
}

/** A puzzle standing as the server writes it: the rating and its deviation rounded, and each tried puzzle's outcome. */
export interface PuzzleStandingReading {
  rating: number;
  deviation: number;
  provisional: boolean;
  /** [puzzle id, solved] in the order first tried. */
  outcomes: [string, boolean][];
}

/** The reasons of the puzzle record page's refusals that a caller acts on. */
export const puzzleRefusal = {
  /** 404: the server's puzzle file has no such puzzle; sending it again cannot help. */
  unknownPuzzle: 'no such puzzle',
  /** 429: too many outcomes in a minute; send it later. */
  tooMany: 'too many puzzle outcomes in a minute',
} as const;

/** Whether a text has the form of a puzzle's id: eight lower-case hexadecimal digits. */
export function isPuzzleId(text: string): boolean {
  return /^[0-9a-f]{8}$/.test(text);
}

/**
 * Reads "rating TAB deviation TAB provisional" and the line of outcomes ("id:1,id:0", empty
 * with none); null when any part is not as the server writes it.
 */
export function readPuzzleStanding(reply: string): PuzzleStandingReading | null {
  const lines = splitLines(reply);
  if (lines.length < 1 || lines.length > 2) return null;
  const head = lines[0].split('\t');
  if (head.length !== 3 || (head[2] !== '0' && head[2] !== '1')) return null;
  const rating = parseWholeNumber(head[0], 0, 10000);
  const deviation = parseWholeNumber(head[1], 0, 10000);
  if (rating === null || deviation === null) return null;
  const outcomes: [string, boolean][] = [];
  if (lines.length === 2 && lines[1] !== '') {
    for (const entry of lines[1].split(',')) {
      const [id, outcome, ...rest] = entry.split(':');
      if (!isPuzzleId(id) || rest.length > 0 || (outcome !== '1' && outcome !== '0')) return null;
      outcomes.push([id, outcome === '1']);
    }
  }
  return { rating, deviation, provisional: head[2] === '1', outcomes };
}
