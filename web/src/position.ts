// The position as the page's words need it: piece letters by square number, and the answers
// to the player's questions about it.
import type { Chess, Square as ChessSquare } from 'chess.js';
import {
  clipWords, isWhiteLetter, moveAnnouncementClips, pieceWithColourClips, pieceWord, Spoken, squareClips, squareInWords,
} from './movewords';
import { drawSentence, endingText } from './endings';
import { squareName } from './squares';

/** chess.js's name of a square 1..64 ("e2"). */
export const chessSquare = (square: number): ChessSquare => squareName(square).toLowerCase() as ChessSquare;

/** The piece letter on a square ("P" white pawn, "n" black knight), or " " when empty. */
export function letterOn(game: Chess, square: number): string {
  const piece = game.get(chessSquare(square));
  if (!piece) return ' ';
  return piece.color === 'w' ? piece.type.toUpperCase() : piece.type;
}

/**
 * Every piece of one side, from A8 to H1 as the desktop lists them: in words, and in the
 * desktop's clips for F8 and Shift+F8 ("pb.wav A2.wav pb.wav B2.wav").
 */
export function piecesOf(game: Chess, white: boolean): Spoken {
  const found: number[] = [];
  for (let square = 1; square <= 64; ++square) {
    const letter = letterOn(game, square);
    if (letter !== ' ' && isWhiteLetter(letter) === white) found.push(square);
  }
  return {
    text: `Peças ${white ? 'brancas' : 'pretas'}: ${found.map((square) => squareInWords(letterOn(game, square), square)).join(', ')}.`,
    clips: found.map((square) => squareClips(letterOn(game, square), square)).join(' '),
  };
}

/**
 * The pieces of both sides that attack or defend a square, from A8 to H1: in words, and in
 * the clips the desktop says for the pieces that reach its cursor ("cavalo.wav preto.wav
 * F6.wav bispo.wav branco.wav C2.wav"); none found has no clips, as on the desktop.
 */
export function attackersOf(game: Chess, square: number): Spoken {
  const found = (['w', 'b'] as const)
    .flatMap((colour) => game.attackers(chessSquare(square), colour).map(squareNumberOf))
    .sort((a, b) => a - b);
  const name = squareName(square);
  if (found.length === 0) return { text: `Nenhuma peça alcança ${name}.` };
  return {
    text: `Alcançam ${name}: ${found.map((from) => squareInWords(letterOn(game, from), from)).join(', ')}.`,
    clips: found.map((from) => pieceWithColourClips(letterOn(game, from), from)).join(' '),
  };
}

/** Whose turn it is, from the player's side. */
export function whoseTurn(game: Chess, playerWhite: boolean): string {
  const side = playerWhite ? 'brancas' : 'pretas';
  return (game.turn() === 'w') === playerWhite
    ? `Sua vez. Você joga com as ${side}.`
    : `${clipWords('aguardevez.wav')}. Você joga com as ${side}.`;
}

/** The square number of chess.js's square name. */
export function squareNumberOf(name: string): number {
  return (8 - Number(name[1])) * 8 + (name.charCodeAt(0) - 96);
}

/** The legal moves of the piece on `from` to `to` (several for a promotion's pieces). */
export function legalMovesBetween(game: Chess, from: number, to: number) {
  return game.moves({ square: chessSquare(from), verbose: true }).filter((m) => m.to === chessSquare(to));
}

/** A move as it is said: the desktop's clips, and the words they say. */
export interface SpokenMove {
  clips: string;
  words: string;
}

/**
 * Plays a legal move and returns it as the desktop says it, its check or mate included; a
 * promotion's words name the piece the pawn became.
 */
export function playSpoken(game: Chess, from: number, to: number, promotion?: string): SpokenMove {
  const moved = letterOn(game, from);
  const captured = letterOn(game, to);
  game.move({ from: chessSquare(from), to: chessSquare(to), promotion });
  const clips = moveAnnouncementClips(moved, captured, from, to, game.inCheck(), game.isCheckmate());
  return promotion ? { clips: `${clips} promook.wav`, words: `${clipWords(clips)}. ${clipWords('promook.wav')}: ${pieceWord(promotion)}` }
    : { clips, words: clipWords(clips) };
}

/** The words of a position drawn by the rules (stalemate, no mating material), as the game window says them, or "". */
export function drawnWords(game: Chess): string {
  return game.isStalemate() ? drawSentence(endingText('Stalemate'))
    : game.isInsufficientMaterial() ? drawSentence(endingText('DeadPosition')) : '';
}

/** The words of a draw the player may claim (threefold repetition, fifty moves), or "". */
export function claimableDrawWords(game: Chess): string {
  return game.isThreefoldRepetition() ? drawSentence(endingText('Repetition'))
    : game.isDrawByFiftyMoves() ? drawSentence(endingText('FiftyMoves')) : '';
}
