// The puzzle file as the page reads it: the same lines, rules and refusals as the programs'
// reader (engine/puzzles/puzzleset.h describes the format), its moves played with chess.js.
import { Chess } from 'chess.js';
import { chessSquare, squareNumberOf } from './position';

/** One tactics puzzle, as a line of the file gives it. */
export interface Puzzle {
  /** The position before the opponent's last move, in FEN. */
  fen: string;
  /** Coordinate moves: the opponent's last move, then the solver's and the replies in turn. */
  moves: string[];
  /** Theme words from puzzleThemeNames, in that order. */
  themes: string[];
  /** The rating of a player who solves it half the time. */
  difficulty: number;
}

/** A move between squares 1..64, with the promotion piece ("q", "r", "b", "n") when there is one. */
export interface PuzzleMove {
  from: number;
  to: number;
  promotion?: string;
}

/** A puzzle's moves played: positions[0] the starting FEN, positions[i] the one after moves[i - 1]. */
export interface PuzzleLine {
  positions: string[];
  moves: PuzzleMove[];
}

/** The theme words a puzzle may carry, in the order a puzzle lists them. */
export const puzzleThemeNames = [
  'mateIn1', 'mateIn2', 'mateIn3', 'mate', 'backRank', 'fork', 'pin', 'skewer', 'discoveredAttack', 'hangingPiece',
  'promotion', 'defence',
] as const;

const maxLineLength = 1000;
const maxMoves = 24;
const minDifficulty = 400;
const maxDifficulty = 3000;

/** A coordinate move ("e7e8q"), or null for another text. */
export function readCoordinateMove(text: string): PuzzleMove | null {
  const found = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(text);
  if (!found) return null;
  const move: PuzzleMove = { from: squareNumberOf(found[1]), to: squareNumberOf(found[2]) };
  return found[3] ? { ...move, promotion: found[3] } : move;
}

/** Plays the moves from the FEN; a text saying which move is wrong and why when one does not play. */
export function playPuzzleLine(fen: string, moves: readonly string[]): PuzzleLine | string {
  let board: Chess;
  try {
    board = new Chess(fen);
  } catch (error) {
    return `posição inválida: ${(error as Error).message}`;
  }
  const line: PuzzleLine = { positions: [board.fen()], moves: [] };
  for (const [index, text] of moves.entries()) {
    const named = `o lance ${index + 1} (${text})`;
    const move = readCoordinateMove(text);
    if (!move) return `${named} não é um lance em coordenadas`;
    const piece = board.get(chessSquare(move.from));
    const rank = text[3];
    const promotes = piece?.type === 'p' && ((piece.color === 'w' && rank === '8') || (piece.color === 'b' && rank === '1'));
    if (promotes !== (move.promotion !== undefined))
      return `${named} ${promotes ? 'não diz a peça da promoção' : 'não é uma promoção'}`;
    try {
      board.move({ from: chessSquare(move.from), to: chessSquare(move.to), promotion: move.promotion });
    } catch {
      return `${named} não é legal`;
    }
    line.moves.push(move);
    line.positions.push(board.fen());
  }
  return line;
}

/** One line of the file, or the reason it is refused, in Portuguese. */
export function parsePuzzleLine(line: string): Puzzle | string {
  if (line.length > maxLineLength) return 'linha longa demais';
  const fields = line.split(';');
  if (fields.length !== 4) return `esperava 4 campos separados por ';', há ${fields.length}`;
  const [fen, moveField, themeField, number] = fields;
  const moves = moveField.split(' ').filter((word) => word !== '');
  if (moves.length < 2 || moves.length > maxMoves || moves.length % 2 !== 0)
    return `o número de lances deve ser par, de 2 a ${maxMoves}; há ${moves.length}`;
  const played = playPuzzleLine(fen, moves);
  if (typeof played === 'string') return played;
  const themes = themeField === '' ? [] : themeField.split(',');
  let previous = -1;
  for (const theme of themes) {
    const index = (puzzleThemeNames as readonly string[]).indexOf(theme);
    if (index < 0) return `tema desconhecido: "${theme}"`;
    if (index <= previous) return 'temas fora de ordem ou repetidos';
    previous = index;
  }
  const difficulty = /^[0-9]+$/.test(number) ? Number(number) : NaN;
  if (!(difficulty >= minDifficulty && difficulty <= maxDifficulty))
    return `dificuldade inválida: "${number}" (de ${minDifficulty} a ${maxDifficulty})`;
  return { fen, moves, themes, difficulty };
}

/** The puzzles of a file's text, and one text per refused line naming it ("linha 12: ..."). */
export function readPuzzleSet(text: string): { puzzles: Puzzle[]; errors: string[] } {
  const puzzles: Puzzle[] = [];
  const errors: string[] = [];
  for (const [index, raw] of text.split('\n').entries()) {
    const line = raw.replace(/\r$/, '');
    if (line === '' || line.startsWith('#')) continue;
    const read = parsePuzzleLine(line);
    if (typeof read === 'string') errors.push(`linha ${index + 1}: ${read}`);
    else puzzles.push(read);
  }
  return { puzzles, errors };
}
