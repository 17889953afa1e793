// How a tactics puzzle is told: every sentence from the game window's own table
// (speech/spokenboard/puzzletexts.tsv), put together as the window puts them;
// tests/data/puzzle-cases.json pins both.
import puzzleTable from '../../speech/spokenboard/puzzletexts.tsv';
import { positionInWords } from './boardqueries';
import { isWhiteLetter, pieceWord, squareInWords } from './movewords';
import type { PuzzleLine, PuzzleMove } from './puzzleset';
import { squareName } from './squares';
import type { WrongMoveReason } from './wrongmove';

const texts = new Map<string, string>();
for (const line of puzzleTable.split('\n')) {
  const [key, text] = line.replace(/\r$/, '').split('\t');
  if (key && !key.startsWith('#') && text !== undefined) texts.set(key, text);
}

/** One text of the table, with "%1" replaced by `detail` when given. */
export const puzzleText = (key: string, detail?: string): string => {
  const text = texts.get(key) ?? '';
  return detail === undefined ? text : text.replace('%1', detail);
};

/** How many puzzles were solved, as the desktop says it: "nenhum exercício resolvido", "1 exercício resolvido", "3 exercícios resolvidos". */
export const solvedCountWords = (count: number): string =>
  count === 0 ? puzzleText('SolvedNone') : count === 1 ? puzzleText('SolvedOne') : puzzleText('SolvedMany', String(count));

/**
 * A streak's end: its count, then "Novo recorde!" when it beat `bestBefore` (the best kept when
 * it began), else that best when there was one.
 */
export function streakEndWords(count: number, bestBefore: number): string {
  const ended = puzzleText('StreakEnded', solvedCountWords(count));
  if (count > bestBefore) return `${ended} ${puzzleText('StreakNewBest')}`;
  return bestBefore > 0 ? `${ended} ${puzzleText('StreakBest', solvedCountWords(bestBefore))}` : ended;
}

/** The 64 piece letters of a FEN's position, from A8 to H1, " " for an empty square. */
function lettersOf(fen: string): string {
  return fen.split(' ')[0].split('/').map((rank) => rank.replace(/[1-8]/g, (n) => ' '.repeat(Number(n)))).join('');
}

const whiteToMove = (fen: string): boolean => fen.split(' ')[1] === 'w';

/** The whole position of a FEN as the puzzle says it: the side to move, then each side's pieces. */
export const fenInWords = (fen: string): string => positionInWords(lettersOf(fen), whiteToMove(fen));

/**
 * A move in the words of the window's move text: "peão preto de E7 até E5", "cavalo branco
 * tomou dama", a promotion followed by ", promovido a dama". `fen` is the position it is made from.
 */
export function puzzleMoveWords(fen: string, move: PuzzleMove): string {
  const letters = lettersOf(fen);
  const moved = letters[move.from - 1];
  const captured = letters[move.to - 1];
  // The colour agrees with the piece, as the position's words say it ("torre preta").
  const feminine = 'qr'.includes(moved.toLowerCase());
  const colour = isWhiteLetter(moved) ? (feminine ? 'branca' : 'branco') : feminine ? 'preta' : 'preto';
  let words = `${pieceWord(moved)} ${colour}`;
  const castling: Record<string, string> = { E1G1: 'CastleShort', E8G8: 'CastleShort', E1C1: 'CastleLong', E8C8: 'CastleLong' };
  const castled = moved.toLowerCase() === 'k' ? castling[squareName(move.from) + squareName(move.to)] : undefined;
  if (captured !== ' ') words += ` tomou ${pieceWord(captured)}`;
  else if (castled) words = puzzleText(castled, isWhiteLetter(moved) ? 'brancas' : 'pretas');
  else words += ` de ${squareName(move.from)} até ${squareName(move.to)}`;
  return move.promotion ? `${words}, promovido a ${pieceWord(move.promotion)}` : words;
}

/** The last move said after the position: "Último lance das pretas: ...". */
const lastMoveWords = (fenBefore: string, move: PuzzleMove): string =>
  puzzleText(whiteToMove(fenBefore) ? 'LastMoveWhite' : 'LastMoveBlack', puzzleMoveWords(fenBefore, move));

/** The start of a puzzle: the position to solve, the opponent's last move, then "Sua vez.". */
export const puzzleStartWords = (line: PuzzleLine): string =>
  `${fenInWords(line.positions[1])} ${lastMoveWords(line.positions[0], line.moves[0])} ${puzzleText('YourTurn')}`;

/** The position on the board again, with the last move made before it: the move `last` of the line. */
export const repeatedPositionWords = (fen: string, line: PuzzleLine, last: number): string =>
  `${fenInWords(fen)} ${lastMoveWords(line.positions[last], line.moves[last])}`;

const reasonKeys: Record<WrongMoveReason, string> = {
  None: '', AllowsMate: 'ReasonAllowsMate', NotCheck: 'ReasonNotCheck', NotMate: 'ReasonNotMate', LosesQueen: 'ReasonLosesQueen',
};

/** A wrong move, with its reason when there is one, and the invitation to try again. */
export function wrongMoveWords(reason: WrongMoveReason): string {
  const why = reasonKeys[reason] ? ` ${puzzleText(reasonKeys[reason])}` : '';
  return `${puzzleText('Wrong')}${why} ${puzzleText('TryAgain')}`;
}

/** The first hint: the piece on `from` in the position `fen` that the solution moves. */
export const hintPieceWords = (fen: string, from: number): string =>
  puzzleText('HintPiece', squareInWords(lettersOf(fen)[from - 1], from));

/** The second hint: the square the piece goes to. */
export const hintSquareWords = (to: number): string => puzzleText('HintSquare', squareName(to));

/** The line's moves from `first` on, in words joined by commas: "Solução: torre branco de D1 até D8.". */
export const solutionWords = (line: PuzzleLine, first: number): string =>
  puzzleText('Solution', line.moves.slice(first).map((move, i) => puzzleMoveWords(line.positions[first + i], move)).join(', '));

/** A theme word of the file ("fork") in Portuguese ("ataque duplo"); empty for a word that is none. */
export const themeWord = (theme: string): string => puzzleText(`Theme${theme}`);

/** A finished puzzle's themes: "Temas: mate em um, mate no corredor.". */
export function themesWords(themes: readonly string[]): string {
  const words = themes.map(themeWord).filter((word) => word !== '');
  return words.length === 0 ? puzzleText('NoThemes') : puzzleText('Themes', words.join(', '));
}

/** Whether two FENs hold the same pieces on the same squares with the same side to move. */
export const samePosition = (a: string, b: string): boolean => a.split(' ').slice(0, 2).join(' ') === b.split(' ').slice(0, 2).join(' ');

