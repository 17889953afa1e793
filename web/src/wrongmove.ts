// Why a move other than the solution's is wrong, when a short reason holds: the same rules as
// the programs' (engine/puzzles/wrongmove.h), on chess.js. tests/data/puzzle-cases.json pins both.
import { Chess, Move } from 'chess.js';
import { chessSquare, squareNumberOf } from './position';
import type { PuzzleMove } from './puzzleset';

export type WrongMoveReason = 'None' | 'AllowsMate' | 'NotCheck' | 'NotMate' | 'LosesQueen';

/** The position after a legal move from `fen`. */
function after(fen: string, move: PuzzleMove): Chess {
  const board = new Chess(fen);
  board.move({ from: chessSquare(move.from), to: chessSquare(move.to), promotion: move.promotion });
  return board;
}

/** Every legal move; a pawn reaching its last rank becomes a queen, the only promotion these checks need. */
const legalMoves = (board: Chess): Move[] => board.moves({ verbose: true }).filter((m) => !m.promotion || m.promotion === 'q');

const asPuzzleMove = (m: Move): PuzzleMove => ({ from: squareNumberOf(m.from), to: squareNumberOf(m.to), promotion: m.promotion });

/** Whether the legal move `move` from `fen` mates. */
export const movesToMate = (fen: string, move: PuzzleMove): boolean => after(fen, move).isCheckmate();

function allowsMate(fen: string, move: PuzzleMove): boolean {
  const board = after(fen, move);
  const position = board.fen();
  return legalMoves(board).some((reply) => movesToMate(position, asPuzzleMove(reply)));
}

/**
 * Whether after `move` the opponent can take the mover's queen with a lesser piece, or with
 * its own queen where nothing takes back.
 */
function losesQueen(fen: string, move: PuzzleMove): boolean {
  const before = new Chess(fen);
  // Taking the opponent's queen and being taken back is a trade, not a loss.
  if (before.get(chessSquare(move.to))?.type === 'q') return false;
  const mover = before.turn();
  const board = after(fen, move);
  return legalMoves(board).some((reply) => {
    const target = board.get(reply.to);
    if (target?.type !== 'q' || target.color !== mover) return false;
    if (reply.piece !== 'q') return true;
    const taken = after(board.fen(), asPuzzleMove(reply));
    return !legalMoves(taken).some((back) => back.to === reply.to);
  });
}

/**
 * The reason the legal move `played` from `fen` is wrong, where `expected` is the solution's
 * move there. A reason the solution's own move shares is no reason (a queen sacrifice is not
 * "it loses the queen"); the first that holds of AllowsMate, NotCheck or NotMate, LosesQueen.
 */
export function wrongMoveReasonOf(fen: string, played: PuzzleMove, expected: PuzzleMove): WrongMoveReason {
  if (allowsMate(fen, played) && !allowsMate(fen, expected)) return 'AllowsMate';
  if (movesToMate(fen, expected)) return after(fen, played).inCheck() ? 'NotMate' : 'NotCheck';
  if (losesQueen(fen, played) && !losesQueen(fen, expected)) return 'LosesQueen';
  return 'None';
}
