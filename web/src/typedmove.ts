// Moves typed by the player: coordinates ("E2E4", "e7e8d") or Portuguese algebraic notation
// ("Cf3", "exd5", "Bxc4+", "O-O", "e8=D"), checked against the legal moves of the position.
import type { Chess, Move } from 'chess.js';
import { squareOfName } from './squares';

/** The Portuguese piece letters: Rei, Dama, Torre, Bispo, Cavalo. */
const pieceOfPortuguese: Record<string, string> = { R: 'k', D: 'q', T: 'r', B: 'b', C: 'n' };
/** The pieces a pawn may become, by Portuguese letter. */
const promotionOfPortuguese: Record<string, string> = { D: 'q', T: 'r', B: 'b', C: 'n' };

/** What a typed move comes to. */
export type TypedMove =
  | { kind: 'move'; from: number; to: number; promotion?: string }
  /** A legal pawn move to the last rank with no piece named: the player must choose one. */
  | { kind: 'choosePromotion'; from: number; to: number }
  | { kind: 'error'; message: string };

const errorOf = (message: string): TypedMove => ({ kind: 'error', message });

/** Reads `typed` against the legal moves of `game`. */
export function readTypedMove(game: Chess, typed: string): TypedMove {
  // Blanks and control characters are dropped, as the desktop's move field does.
  const text = [...typed].filter((c) => c.charCodeAt(0) > 32).join('');
  if (text === '') return errorOf('Digite uma jogada, por exemplo E2E4 ou Cf3.');
  if (text.length > 12) return errorOf('Jogada não entendida.');
  const legal = game.moves({ verbose: true });
  const candidates = matchCoordinates(legal, text) ?? matchAlgebraic(legal, text);
  if (candidates === null) return errorOf(`Jogada não entendida: ${text}.`);
  const promotion = promotionIn(text);
  const chosen = candidates.filter((m) => !m.promotion || !promotion || m.promotion === promotion);
  if (chosen.length === 0) return errorOf(`Jogada ilegal: ${text}.`);
  const squares = new Set(chosen.map((m) => m.from + m.to));
  if (squares.size > 1) return errorOf(`Jogada ambígua: ${text}. Diga a coluna ou a linha de origem.`);
  const move = chosen[0];
  const from = squareOfName(move.from);
  const to = squareOfName(move.to);
  if (move.promotion && !promotion) return { kind: 'choosePromotion', from, to };
  return move.promotion ? { kind: 'move', from, to, promotion: move.promotion } : { kind: 'move', from, to };
}

/** The promotion piece a text names at its end ("e8=D", "e7e8d"), or nothing. */
function promotionIn(text: string): string | undefined {
  const match = /(?:[a-h][18]|=)([DTBC])[+#!?]*$/i.exec(text);
  return match ? promotionOfPortuguese[match[1].toUpperCase()] : undefined;
}

/** The legal moves between two named squares, or null when the text is not coordinates. */
function matchCoordinates(legal: Move[], text: string): Move[] | null {
  const match = /^([a-h][1-8])[-x:]?([a-h][1-8])(?:=?[dtbc])?[+#]?$/i.exec(text);
  if (!match) return null;
  const from = match[1].toLowerCase();
  const to = match[2].toLowerCase();
  return legal.filter((m) => m.from === from && m.to === to);
}

/** The legal moves a Portuguese algebraic text names, or null when it is not one. */
function matchAlgebraic(legal: Move[], text: string): Move[] | null {
  const plain = text.replace(/[+#!?]+$/, '');
  if (/^[O0o]-?[O0o]-?[O0o]$/.test(plain))
    return legal.filter((m) => m.piece === 'k' && m.from[0] === 'e' && m.to[0] === 'c');
  if (/^[O0o]-?[O0o]$/.test(plain))
    return legal.filter((m) => m.piece === 'k' && m.from[0] === 'e' && m.to[0] === 'g');
  const strict = /^([RDTBC])?([a-h])?([1-8])?[x:]?([a-h][1-8])(?:=?[DTBC])?$/.exec(plain);
  const found = strict ? movesNamed(legal, strict) : [];
  if (found.length > 0) return found;
  // A piece letter typed in lower case ("cf3") is tried as a piece when it names no pawn move.
  const relaxed = /^([rdtbc])()([1-8])?[x:]?([a-h][1-8])$/i.exec(plain);
  if (relaxed) return movesNamed(legal, relaxed);
  return strict ? found : null;
}

/** The legal moves of a piece letter, origin file and rank (each perhaps empty) and target. */
function movesNamed(legal: Move[], [, letter, file, rank, target]: RegExpExecArray): Move[] {
  const piece = letter ? pieceOfPortuguese[letter.toUpperCase()] : 'p';
  const to = target.toLowerCase();
  return legal.filter(
    (m) =>
      m.piece === piece && m.to === to && (!file || m.from[0] === file) &&
      (!rank || m.from[1] === rank) &&
      // A pawn's capture names its file; a pawn's straight move names none.
      (piece !== 'p' || (file ? m.from[0] !== m.to[0] : m.from[0] === m.to[0])),
  );
}
