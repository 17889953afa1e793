// The opening's name, as the game window says it on F11: the longest opening of the programs'
// book that the game has played whole, else what its moves begin, or why there is none. The
// book is the programs' own text, bundled whole: the rule needs its names and its moves.
// tests/data/opening-name-cases.json pins the page's sentences to the window's.
import type { Chess } from 'chess.js';
import bookText from '../../resources/book/saidas.txt';

/** One opening of the book: its name and its move lines ("E2E4 E7E5", the last maybe "C2C3"). */
export interface BookOpening {
  name: string;
  moveLines: string[];
}

/** The book holds no more openings than the programs read. */
const maxOpenings = 1000;

/**
 * Reads a book text as the programs do: a line beginning with "*" starts an opening named by
 * the rest of the line, every other non-empty line is a move line of the opening started
 * last, lines before the first opening are ignored; lines end in LF or CR LF.
 */
export function readOpeningBook(text: string): BookOpening[] {
  const book: BookOpening[] = [];
  for (const raw of text.split('\n')) {
    const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
    if (line === '') continue;
    if (line.startsWith('*')) {
      if (book.length === maxOpenings) break;
      book.push({ name: line.slice(1), moveLines: [] });
    } else book.at(-1)?.moveLines.push(line);
  }
  return book;
}

const builtInBook = readOpeningBook(bookText);

/** Word `n` (from 0) of a line of blank-separated words; a missing word is "". */
const word = (line: string, n: number): string => line.split(' ')[n] ?? '';

/** The game so far is a beginning of the opening: White's moves equal, Black's equal where the game has one. */
function begins(opening: BookOpening, record: string[]): boolean {
  if (opening.moveLines.length < record.length) return false;
  return record.every((line, k) => word(line, 0) === word(opening.moveLines[k], 0) &&
    (word(line, 1) === '' || word(line, 1) === word(opening.moveLines[k], 1)));
}

/** The game begins with every move of the opening. */
function playedWhole(opening: BookOpening, record: string[]): boolean {
  if (record.length < opening.moveLines.length) return false;
  return opening.moveLines.every((line, k) => word(record[k], 0) === word(line, 0) &&
    (word(line, 1) === '' || word(record[k], 1) === word(line, 1)));
}

/** The moves (of either side) an opening's lines hold. */
const moveCount = (opening: BookOpening): number =>
  opening.moveLines.reduce((count, line) => count + (word(line, 0) !== '' ? 1 : 0) + (word(line, 1) !== '' ? 1 : 0), 0);

/** What the book knows of a game's opening. */
export interface GameOpening {
  /** The longest opening played whole, the first in book order among equals; "" when none. */
  name: string;
  /** The names, each once and in book order, of the openings the game begins without having played them whole. */
  begun: string[];
}

/** The opening of a game whose record holds one line per move number ("E2E4 E7E5"), played from the start. */
export function openingOfGame(book: BookOpening[], record: string[]): GameOpening {
  const opening: GameOpening = { name: '', begun: [] };
  let longest = 0;
  for (const candidate of book) {
    if (playedWhole(candidate, record)) {
      if (moveCount(candidate) > longest) {
        longest = moveCount(candidate);
        opening.name = candidate.name;
      }
    } else if (record.length > 0 && begins(candidate, record) && !opening.begun.includes(candidate.name)) {
      opening.begun.push(candidate.name);
    }
  }
  return opening;
}

/** The sentence: the opening's name, what the moves begin, or why there is no opening; never "". */
export function openingInWords(opening: GameOpening, movesPlayed: boolean, fromStartPosition: boolean): string {
  if (!fromStartPosition) return 'A partida não começou da posição inicial: não há abertura';
  if (!movesPlayed) return 'Nenhum lance jogado: a abertura ainda não começou';
  if (opening.name !== '') return opening.name;
  if (opening.begun.length === 1) return `Começo da abertura ${opening.begun[0]}`;
  if (opening.begun.length > 1) return `Nenhuma abertura completa ainda: estes lances começam ${opening.begun.length} aberturas`;
  return 'Nenhuma abertura conhecida começa com estes lances';
}

/** The game's moves as the window's record writes them: one line per move number, "E2E4 E7E5", castling by the king's squares. */
export function recordLines(game: Chess): string[] {
  const lines: string[] = [];
  for (const move of game.history({ verbose: true })) {
    const text = `${move.from}${move.to}`.toUpperCase();
    if (move.color === 'w' || lines.length === 0) lines.push(text);
    else lines[lines.length - 1] += ` ${text}`;
  }
  return lines;
}

/** The start position's placement, as a FEN's first field. */
const startPlacement = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';

/** The opening name the window would say for the game on the page's board. */
export function openingNameOf(game: Chess): string {
  const history = game.history({ verbose: true });
  // As in the window, a game is from the start when it began with the start placement, White to move.
  const [placement, side] = (history[0]?.before ?? game.fen()).split(' ');
  return openingInWords(openingOfGame(builtInBook, recordLines(game)), history.length > 0,
    placement === startPlacement && side === 'w');
}
