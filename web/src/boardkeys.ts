// The board's keys: the game window's keys for the same commands (tests/data/key-cases.json
// pins both), and the page's own where a browser or a screen reader needs one. The keys'
// help on the page is made from this table, so that it lists every key the page answers.
import type { Chess } from 'chess.js';
import {
  Direction, down, downLeft, downRight, findLetter, left, neighbour, nothingReachedWords, occupiedOnLine, positionInWords,
  right, seenFrom, up, upLeft, upRight,
} from './boardqueries';
import { clipWords, Spoken, squareClips, squareInWords } from './movewords';
import { attackersOf, letterOn, piecesOf } from './position';
import { fileOf, rankOf } from './squares';

/** A key of the board: its DOM key name (a letter in upper case, "Space" for the bar), the modifier held, its command. */
export interface BoardKey {
  key: string;
  shift?: boolean;
  ctrl?: boolean;
  alt?: boolean;
  command: string;
  /** What the key does, in the help; keys with the same text are listed together. */
  help: string;
}

const moves = 'move o cursor uma casa';
const lines = 'fala as peças da linha que sai do cursor nessa direção, da mais próxima à mais distante';
const whitePiece = 'vai à próxima peça branca desse tipo: R rei, D dama, C cavalo, B bispo, T torre, P peão';
const blackPiece = 'vai à próxima peça preta desse tipo';
const ways: [string, string, Direction][] = [
  ['ArrowUp', 'up', up], ['ArrowDown', 'down', down], ['ArrowLeft', 'left', left], ['ArrowRight', 'right', right],
  ['Home', 'up-left', upLeft], ['End', 'down-left', downLeft], ['PageUp', 'up-right', upRight], ['PageDown', 'down-right', downRight],
];
const pieceKeys: [string, string][] = [['R', 'K'], ['D', 'Q'], ['C', 'N'], ['B', 'B'], ['T', 'R'], ['P', 'P']];

/** Every key the board answers, in the order the help lists them. */
export const boardKeys: BoardKey[] = [
  { key: 'ArrowUp', command: 'CursorUp', help: moves },
  { key: 'ArrowDown', command: 'CursorDown', help: moves },
  { key: 'ArrowLeft', command: 'CursorLeft', help: moves },
  { key: 'ArrowRight', command: 'CursorRight', help: moves },
  { key: 'Home', command: 'CursorRowStart', help: 'início da fileira (coluna A)' },
  { key: 'End', command: 'CursorRowEnd', help: 'fim da fileira (coluna H)' },
  { key: 'PageUp', command: 'CursorFileTop', help: 'topo da coluna (fileira 8)' },
  { key: 'PageDown', command: 'CursorFileBottom', help: 'pé da coluna (fileira 1)' },
  { key: 'Home', ctrl: true, command: 'CursorUpLeft', help: 'diagonal para cima e à esquerda' },
  { key: 'PageUp', ctrl: true, command: 'CursorUpRight', help: 'diagonal para cima e à direita' },
  { key: 'End', ctrl: true, command: 'CursorDownLeft', help: 'diagonal para baixo e à esquerda' },
  { key: 'PageDown', ctrl: true, command: 'CursorDownRight', help: 'diagonal para baixo e à direita' },
  // The page's own: a browser takes Ctrl+Page Up and Ctrl+Page Down to change tabs before the
  // page sees them (Chromium does), so the four diagonals go with Alt too.
  { key: 'Home', alt: true, command: 'CursorUpLeft', help: 'diagonal para cima e à esquerda' },
  { key: 'PageUp', alt: true, command: 'CursorUpRight', help: 'diagonal para cima e à direita' },
  { key: 'End', alt: true, command: 'CursorDownLeft', help: 'diagonal para baixo e à esquerda' },
  { key: 'PageDown', alt: true, command: 'CursorDownRight', help: 'diagonal para baixo e à direita' },
  ...ways.map(([key, way]) => ({ key, shift: true, command: `ListLine ${way}`, help: lines })),
  ...pieceKeys.map(([key, piece]) => ({ key, command: `FindPiece ${piece}`, help: whitePiece })),
  ...pieceKeys.map(([key, piece]) => ({ key, shift: true, command: `FindPiece ${piece.toLowerCase()}`, help: blackPiece })),
  { key: 'Enter', command: 'SeenFromCursor', help: 'o que a peça do cursor alcança (peças que defende e que ataca)' },
  { key: 'Enter', ctrl: true, command: 'SeeingCursor', help: 'quais peças alcançam a casa do cursor, o rei também' },
  { key: 'A', command: 'PositionInWords', help: 'a posição inteira: de quem é a vez e as peças de cada lado' },
  { key: 'Space', command: 'PickOrDrop', help: 'pega a peça do cursor; na casa de destino, solta' },
  { key: 'Space', shift: true, command: 'CancelPickUp', help: 'desiste da peça que pegou' },
  // The page's own: Escape is what a browser's player tries first to let a piece go.
  { key: 'Escape', command: 'CancelPickUp', help: 'desiste da peça que pegou' },
  { key: 'F8', command: 'SpeakPieces white', help: 'todas as peças brancas' },
  { key: 'F8', shift: true, command: 'SpeakPieces black', help: 'todas as peças pretas' },
  { key: 'F2', command: 'TypedMove', help: 'vai ao campo de digitar a jogada (por exemplo E2E4)' },
  { key: 'F12', command: 'Clock', help: 'o relógio' },
  // The page's own: it has no menu to repeat the last move, and whose turn it is has no key
  // in the window.
  { key: 'V', command: 'WhoseTurn', help: 'de quem é a vez' },
  { key: 'U', command: 'LastMove', help: 'a última jogada' },
  // The page's own: the window replays a game from its PGN file and has no keys to go
  // through one. Ctrl with the arrows, as the plain arrows walk the board.
  { key: 'ArrowRight', ctrl: true, command: 'ReplayForward', help: 'na revisão de uma partida terminada, avança um lance' },
  { key: 'ArrowLeft', ctrl: true, command: 'ReplayBack', help: 'na revisão de uma partida terminada, volta um lance' },
  // The page's own keys for the window's F3 and F11, which the browser keeps.
  { key: 'I', command: 'GoToSquare', help: 'vai ao campo de ir para uma casa (por exemplo D5)' },
  { key: 'N', command: 'SpeakOpeningName', help: 'o nome da abertura jogada, ou o que os lances começam' },
  // The puzzles' keys: the game window's where the browser lets the page have them. Ctrl+N and
  // Ctrl+Shift+N open windows before any page sees them, so those two go with Alt here.
  { key: 'N', alt: true, command: 'PuzzleNext', help: 'nos exercícios, o próximo exercício' },
  { key: 'D', ctrl: true, command: 'PuzzleHint', help: 'nos exercícios, uma dica: primeiro a peça, depois a casa' },
  { key: 'D', ctrl: true, shift: true, command: 'PuzzleSolution', help: 'nos exercícios, a solução' },
  { key: 'N', alt: true, shift: true, command: 'PuzzleRestart', help: 'nos exercícios, recomeça o exercício' },
  { key: 'P', ctrl: true, shift: true, command: 'PuzzleRepeat', help: 'nos exercícios, repete a posição do exercício' },
];

/** The puzzles' commands, which only a puzzle on the screen answers. */
export const puzzleCommands = new Set(['PuzzleNext', 'PuzzleHint', 'PuzzleSolution', 'PuzzleRestart', 'PuzzleRepeat']);

/** Keys answered wherever the focus is on the game's screen, not only on the board. */
export const screenCommands = new Set([
  'SpeakPieces white', 'SpeakPieces black', 'TypedMove', 'Clock', 'WhoseTurn', 'LastMove', 'ReplayForward', 'ReplayBack',
  'GoToSquare', 'SpeakOpeningName', ...puzzleCommands,
]);

/** The key's name as the table writes it: letters in upper case, "Space" for the bar. */
const keyName = (key: string): string => (key === ' ' ? 'Space' : key.length === 1 ? key.toUpperCase() : key);

/** The command of a pressed key, or undefined for a key the board leaves alone. */
export function commandOf(event: { key: string; shiftKey: boolean; ctrlKey: boolean; altKey?: boolean; metaKey?: boolean }): string | undefined {
  if (event.metaKey) return undefined;
  const name = keyName(event.key);
  return boardKeys.find((entry) => entry.key === name && !!entry.shift === event.shiftKey && !!entry.ctrl === event.ctrlKey &&
    !!entry.alt === !!event.altKey)?.command;
}

/** What a key does to the cursor and what it says: `moved` when the cursor went to a square (the focus says it). */
export interface KeyAnswer {
  cursor: number;
  moved: boolean;
  said?: Spoken;
}

const stepOf: Record<string, Direction> = {
  CursorUp: up, CursorDown: down, CursorLeft: left, CursorRight: right,
  CursorUpLeft: upLeft, CursorUpRight: upRight, CursorDownLeft: downLeft, CursorDownRight: downRight,
};

/** The squares as the game window says them, and in words. */
function squaresSaid(position: string, squares: number[]): Spoken | undefined {
  if (squares.length === 0) return undefined;
  return {
    text: squares.map((square) => squareInWords(position[square - 1], square)).join(', '),
    clips: squares.map((square) => squareClips(position[square - 1], square)).join(' '),
  };
}

/**
 * The answer of a board's question or cursor command on `game` with the cursor on `cursor`;
 * null for a command the board acts on itself (picking up, the typed move, the clock).
 */
export function answerCommand(command: string, game: Chess, cursor: number): KeyAnswer | null {
  let position = '';
  for (let square = 1; square <= 64; ++square) position += letterOn(game, square);
  const at = (square: number): KeyAnswer => ({
    cursor: square, moved: true, said: { text: squareInWords(position[square - 1], square), clips: squareClips(position[square - 1], square) },
  });
  const [name, argument] = command.split(' ');
  const step = stepOf[command];
  if (step) {
    const next = neighbour(cursor, step);
    if (next !== 0) return at(next);
    const clips = `finaltabuleiro.wav ${squareClips(position[cursor - 1], cursor)}`;
    return { cursor, moved: false, said: { text: `${clipWords('finaltabuleiro.wav')}. ${squareInWords(position[cursor - 1], cursor)}`, clips } };
  }
  const file = fileOf(cursor);
  const rank = rankOf(cursor);
  switch (name) {
    case 'CursorRowStart': return at(cursor - file + 1);
    case 'CursorRowEnd': return at(cursor - file + 8);
    case 'CursorFileTop': return at(cursor - 8 * (8 - rank));
    case 'CursorFileBottom': return at(cursor + 8 * (rank - 1));
    case 'ListLine': {
      const way = ways.find(([, named]) => named === argument)?.[2];
      return way ? { cursor, moved: false, said: squaresSaid(position, occupiedOnLine(position, cursor, way)) } : null;
    }
    case 'FindPiece': {
      const found = findLetter(position, cursor, argument);
      return found === 0 ? { cursor, moved: false } : at(found);
    }
    case 'SeenFromCursor': {
      const said = squaresSaid(position, seenFrom(position, cursor));
      return { cursor, moved: false, said: said ?? { text: nothingReachedWords(position[cursor - 1], cursor) } };
    }
    case 'SeeingCursor': return { cursor, moved: false, said: attackersOf(game, cursor) };
    case 'PositionInWords': return { cursor, moved: false, said: { text: positionInWords(position, game.turn() === 'w') } };
    case 'SpeakPieces': return { cursor, moved: false, said: piecesOf(game, argument === 'white') };
    default: return null;
  }
}

/** A key's name in the help: "Ctrl+Home", "Shift+seta para cima", "Espaço". */
function keyInWords(entry: BoardKey): string {
  const names: Record<string, string> = {
    ArrowUp: 'seta para cima', ArrowDown: 'seta para baixo', ArrowLeft: 'seta para a esquerda', ArrowRight: 'seta para a direita',
    PageUp: 'Page Up', PageDown: 'Page Down', Space: 'Espaço', Escape: 'Esc',
  };
  return `${entry.ctrl ? 'Ctrl+' : ''}${entry.alt ? 'Alt+' : ''}${entry.shift ? 'Shift+' : ''}${names[entry.key] ?? entry.key}`;
}

/** The help's lines, one per thing the keys do: "seta para cima, ...: move o cursor uma casa". */
export function keysHelp(): string[] {
  const grouped = new Map<string, string[]>();
  for (const entry of boardKeys) grouped.set(entry.help, [...(grouped.get(entry.help) ?? []), keyInWords(entry)]);
  return [...grouped].map(([help, keys]) => `${keys.join(', ')}: ${help}.`);
}

