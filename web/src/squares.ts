// Squares as the programs number them: 1 = A8, 2 = B8 .. 64 = H1.

/** The 66 characters that write a square in the game pages ("x" before "w"). */
export const squareAlphabet = '0123456789abcdefghijklmnopqrstuvxwyzABCDEFGHIJKLMNOPQRSTUVXWYZ\\.)(';

/** The square 1..64 a square letter names, or 0. */
export function squareOfLetter(letter: string): number {
  const at = squareAlphabet.indexOf(letter);
  return letter.length === 1 && at >= 0 && at < 64 ? at + 1 : 0;
}

/**
 * The value the game pages keep of a position: for each piece letter in the order
 * "rnbqkpPRNBQK", the letters of the squares holding it in square order, then "#".
 * `letterOn` gives the piece letter of a square 1..64, " " when empty.
 */
export function encodePosition(letterOn: (square: number) => string): string {
  let encoded = '';
  for (const piece of 'rnbqkpPRNBQK') {
    for (let square = 1; square <= 64; ++square) if (letterOn(square) === piece) encoded += squareAlphabet[square - 1];
    encoded += '#';
  }
  return encoded;
}

/** File 1..8 (a = 1) of a square. */
export const fileOf = (square: number): number => ((square - 1) % 8) + 1;
/** Rank 1..8 of a square. */
export const rankOf = (square: number): number => 8 - Math.floor((square - 1) / 8);

/** "E2" for square 53; empty off the board. */
export function squareName(square: number): string {
  if (!Number.isInteger(square) || square < 1 || square > 64) return '';
  return String.fromCharCode(64 + fileOf(square)) + rankOf(square);
}

/** The square of a name like "e2" or "E2", or 0. */
export function squareOfName(name: string): number {
  const match = /^([a-hA-H])([1-8])$/.exec(name);
  if (!match) return 0;
  return (8 - Number(match[2])) * 8 + (match[1].toUpperCase().charCodeAt(0) - 64);
}

/**
 * Why a text typed to go to a square took the cursor nowhere, as the game window says it after
 * "Ir para...": the text as typed, or, when nothing was typed, how to type a square.
 */
export function squareNotUnderstood(typed: string): string {
  const shown = typed.trim();
  return shown ? `Casa não entendida: ${shown}. Digite a coluna e a fileira, por exemplo D5.`
    : 'Digite a coluna e a fileira da casa, por exemplo D5.';
}

/** The square a player typed to go to ("d5"), blanks dropped as the move field drops them; 0 for no square. */
export const typedSquare = (typed: string): number => squareOfName([...typed].filter((c) => c.charCodeAt(0) > 32).join(''));
