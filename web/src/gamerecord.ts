// The game as a record: the moves in the words they were said, for the page's move list, and
// the game as PGN, which other chess programs read, for the page's export.
import { Chess } from 'chess.js';
import { playSpoken, squareNumberOf } from './position';

/** The game's moves in words, one line per full move: "1. peão branco de E2 até E4; peão preto de E7 até E5". */
export function moveListWords(game: Chess): string[] {
  const history = game.history({ verbose: true });
  const replay = new Chess(history[0]?.before ?? game.fen());
  const lines: string[] = [];
  for (const move of history) {
    const { words } = playSpoken(replay, squareNumberOf(move.from), squareNumberOf(move.to), move.promotion);
    const said = words.replace(/^jogada /, '');
    if (move.color === 'w' || lines.length === 0)
      lines.push(`${replay.moveNumber() - (move.color === 'w' ? 0 : 1)}. ${move.color === 'w' ? '' : '... '}${said}`);
    else lines[lines.length - 1] += `; ${said}`;
  }
  return lines;
}

/** Who played and when, for the PGN's tags. */
export interface RecordTags {
  online: boolean;
  white: string;
  black: string;
  date: Date;
}

/** The game as PGN, tagged as the game window tags its export. */
export function gamePgn(game: Chess, tags: RecordTags): string {
  const record = new Chess();
  record.loadPgn(game.pgn());
  const pad = (n: number) => String(n).padStart(2, '0');
  const { date } = tags;
  record.setHeader('Event', tags.online ? 'Partida pela internet' : 'Partida do Zidodi');
  record.setHeader('Date', `${date.getFullYear()}.${pad(date.getMonth() + 1)}.${pad(date.getDate())}`);
  record.setHeader('White', tags.white);
  record.setHeader('Black', tags.black);
  // An ending by the rules is the board's; a resignation or a time-out is not, and stays open.
  const result = game.isCheckmate() ? (game.turn() === 'w' ? '0-1' : '1-0') : game.isDraw() ? '1/2-1/2' : '*';
  record.setHeader('Result', result);
  return `${record.pgn()}\n`;
}
