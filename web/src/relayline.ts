// The relay lines two players exchange through the game's relay file: the sender's player
// number (0 white, 1 black), a command word and its arguments, separated by "-". Lines travel
// and are stored in their wire form, every blank written as "#".
import { parseWholeNumber, maximumCode, splitLines } from './fields';

export const command = {
  play: 'PLAY',
  mate: 'MATE',
  drawOffer: 'EMPATE',
  drawAccepted: 'ACEITOEMPATE',
  abandon: 'ABANDON',
  promotion: 'PROMOTION',
  panic: 'PANIC',
  /** Taking back a move by consent: passed only between programs that said they understand them. */
  takebackRequest: 'VOLTAR',
  takebackAccepted: 'ACEITOVOLTAR',
  takebackDeclined: 'RECUSOVOLTAR',
} as const;

/** A received line split into its fields. */
export interface ReceivedLine {
  sender: number;
  command: string;
  args: string[];
}

const noLines = '<NOT>';
const replySeparator = '<BR>';

/** The sender and command of a line; null for a line that carries none ("Brancas=Ana"). */
export function parseRelayLine(line: string): ReceivedLine | null {
  const fields = line.split('-');
  if (fields.length < 2 || fields[1] === '') return null;
  const sender = parseWholeNumber(fields[0], 0, maximumCode);
  if (sender === null) return null;
  return { sender, command: fields[1], args: fields.slice(2) };
}

const line = (player: number, word: string): string => `${player}-${word}-`;

/** "n-VOLTAR-": the sender asks to take back its own last move. */
export function takebackRequestLine(player: number): string {
  return line(player, command.takebackRequest);
}

/** "n-ACEITOVOLTAR-" or "n-RECUSOVOLTAR-": the sender's answer to the opponent's request. */
export function takebackAnswerLine(player: number, accepted: boolean): string {
  return line(player, accepted ? command.takebackAccepted : command.takebackDeclined);
}

/** "n-PLAY-E2E4-used": an own move and the mover's total used milliseconds. */
export function playLine(player: number, move: string, usedMs: number): string {
  return `${line(player, command.play)}${move}-${usedMs}`;
}
export const mateLine = (player: number): string => line(player, command.mate);
export const drawOfferLine = (player: number): string => line(player, command.drawOffer);
export const drawAcceptedLine = (player: number): string => line(player, command.drawAccepted);
export const abandonLine = (player: number): string => line(player, command.abandon);
/** "n-PROMOTION-square-piece-": the piece ("qrbnp") chosen on square 1..64. */
export function promotionLine(player: number, square: number, piece: string): string {
  return `${line(player, command.promotion)}${square}-${piece}-`;
}

/** A PROMOTION line's square and piece, checked; null when either is not one. */
export function parsePromotion(received: ReceivedLine): { square: number; piece: string } | null {
  if (received.args.length < 2 || received.args[1].length !== 1) return null;
  const square = parseWholeNumber(received.args[0], 1, 64);
  const piece = received.args[1];
  return square !== null && 'qrbnp'.includes(piece) ? { square, piece } : null;
}

/** A line as it travels and as the relay keeps it: every blank as "#". */
export function wireForm(text: string): string {
  return text.replaceAll(' ', '#');
}

/**
 * The lines of a "/includes/rec.asp" reply: "<BR>" and line ends separate lines, a final
 * separator adds none, "<NOT>" and an empty reply hold none; an empty line between two
 * others counts, so the next read asks from the right place.
 */
export function splitRelayReply(reply: string): string[] {
  const lines = splitLines(reply.replaceAll(replySeparator, '\n'));
  return lines.length === 1 && lines[0] === noLines ? [] : lines;
}

/** Whether a relay reply can be its lines: a whole page of markup (an error page) cannot. */
export function looksLikeRelayReply(reply: string): boolean {
  const start = reply.trimStart().toLowerCase();
  return !['<!doctype', '<html', '<head', '<body', '<?xml'].some((page) => start.startsWith(page));
}
