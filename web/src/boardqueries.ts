// The questions a blind player asks about the position, answered as the game window answers
// them, from the 64-letter position text (A8 first, " " for an empty square): the pieces on a
// line, what a piece reaches, the next piece of a kind, the whole position in words.
import { pieceWord, squareInWords } from './movewords';
import { fileOf, rankOf, squareName } from './squares';

/** A direction as file and rank steps; up is towards rank 8, left towards file a. */
export type Direction = readonly [number, number];

export const up: Direction = [0, 1];
export const down: Direction = [0, -1];
export const left: Direction = [-1, 0];
export const right: Direction = [1, 0];
export const upLeft: Direction = [-1, 1];
export const upRight: Direction = [1, 1];
export const downLeft: Direction = [-1, -1];
export const downRight: Direction = [1, -1];

/** The square at a file and rank 1..8, or 0 off the board. */
const squareAt = (file: number, rank: number): number =>
  file >= 1 && file <= 8 && rank >= 1 && rank <= 8 ? (8 - rank) * 8 + file : 0;

/** The square one step from `square` in a direction, or 0 past the edge. */
export const neighbour = (square: number, [df, dr]: Direction): number =>
  squareAt(fileOf(square) + df, rankOf(square) + dr);

const letterAt = (position: string, square: number): string => position[square - 1] ?? ' ';

/** The occupied squares met walking from `square` to the edge, nearest first; pieces do not stop the walk. */
export function occupiedOnLine(position: string, square: number, way: Direction): number[] {
  const found: number[] = [];
  for (let next = neighbour(square, way); next !== 0; next = neighbour(next, way))
    if (letterAt(position, next) !== ' ') found.push(next);
  return found;
}

const firstPiece = (position: string, square: number, way: Direction): number =>
  occupiedOnLine(position, square, way)[0] ?? 0;

const knightJumps: Direction[] = [[-1, 2], [1, 2], [-2, 1], [-2, -1], [-1, -2], [1, -2], [2, -1], [2, 1]];
const allWays = [up, upLeft, upRight, left, downLeft, down, downRight, right];

/**
 * The occupied squares the piece on `square` reaches, in the game window's order: a pawn's
 * forward diagonals, a knight's jumps, a king's neighbours, the first piece each way of a
 * rook, bishop or queen. Pieces of both colours count.
 */
export function seenFrom(position: string, square: number): number[] {
  const letter = letterAt(position, square);
  const occupied = (squares: number[]) => squares.filter((found) => found !== 0 && letterAt(position, found) !== ' ');
  const next = (ways: Direction[]) => ways.map((way) => neighbour(square, way));
  const firsts = (ways: Direction[]) => occupied(ways.map((way) => firstPiece(position, square, way)));
  switch (letter.toLowerCase()) {
    case 'p': return occupied(next(letter === 'P' ? [upLeft, upRight] : [downRight, downLeft]));
    case 'r': return firsts([up, left, down, right]);
    case 'b': return firsts([upLeft, upRight, downLeft, downRight]);
    case 'q': return firsts(allWays);
    case 'k': return occupied(next(allWays));
    case 'n': return occupied(next(knightJumps));
    default: return [];
  }
}

/** The first square after `square` (A8..H1, wrapping) holding exactly `letter`, `square` itself last; 0 when none. */
export function findLetter(position: string, square: number, letter: string): number {
  for (let step = 1; step <= 64; ++step) {
    const candidate = ((square + step - 1) % 64) + 1;
    if (letterAt(position, candidate) === letter) return candidate;
  }
  return 0;
}

/** Enter's answer when the cursor's square reaches nothing: "E4 vazia: nenhuma peça nesta casa". */
export function nothingReachedWords(letter: string, square: number): string {
  const named = squareInWords(letter, square);
  return pieceWord(letter) ? `${named} não alcança nenhuma peça` : `${named}: nenhuma peça nesta casa`;
}

const kinds: [string, string][] = [['K', 'reis'], ['Q', 'damas'], ['R', 'torres'], ['B', 'bispos'], ['N', 'cavalos'], ['P', 'peões']];

/** Items as Portuguese lists them: "A1", "A1 e H1", "A2, B2 e C2". */
const joinedWithE = (items: string[]): string =>
  items.length < 2 ? items[0] ?? '' : `${items.slice(0, -1).join(', ')} e ${items[items.length - 1]}`;

function sideInWords(position: string, white: boolean): string {
  const named: string[] = [];
  for (const [upper, plural] of kinds) {
    const letter = white ? upper : upper.toLowerCase();
    const squares: string[] = [];
    // File by file, each from rank 1 up, as a player reads the board.
    for (let file = 1; file <= 8; ++file)
      for (let rank = 1; rank <= 8; ++rank)
        if (letterAt(position, squareAt(file, rank)) === letter) squares.push(squareName(squareAt(file, rank)));
    if (squares.length > 0) named.push(`${squares.length === 1 ? pieceWord(letter) : plural} ${joinedWithE(squares)}`);
  }
  return `${white ? 'Brancas' : 'Pretas'}: ${named.length > 0 ? named.join(', ') : 'nenhuma peça'}`;
}

/** The whole position in words (A): the side to move, then each side's pieces by kind and square. */
export function positionInWords(position: string, whiteToMove: boolean): string {
  return `Vez das ${whiteToMove ? 'brancas' : 'pretas'}. ${sideInWords(position, true)}; ${sideInWords(position, false)}.`;
}
