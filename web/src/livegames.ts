// The games being played, as the server lists them: the player's own, each of which can be
// gone back into where it stands (its moves read again from the relay), and every other game
// the player may find ("Partidas em andamento").
import { fieldOf, parseCode, parseWholeNumber, splitLines } from './fields';
import { noClock, readTimeControl, TimeControl, timeControlWords } from './timecontrol';

/** The server page that lists them. */
export const liveGamesPage = '/xadrez/andamento.asp';

/** The list's request: the presence page's form, for the logged-in user. */
export function liveGamesBody(code: number): string {
  return `txtcod=${code}&act=lista&`;
}

/** One game being played. */
export interface LiveGame {
  game: number;
  /** 0: the player has white (invited); 1: black. */
  playerNumber: number;
  opponentCode: number;
  opponentName: string;
  control: TimeControl;
}

/** The list's lines: game TAB player number TAB opponent's code TAB name TAB control; unreadable lines are left out. */
export function readLiveGames(reply: string): LiveGame[] {
  const games: LiveGame[] = [];
  for (const line of splitLines(reply)) {
    const game = parseCode(fieldOf(line, '\t', 0));
    const playerNumber = fieldOf(line, '\t', 1);
    const opponentCode = parseCode(fieldOf(line, '\t', 2));
    if (!game || !opponentCode || (playerNumber !== '0' && playerNumber !== '1')) continue;
    games.push({
      game, playerNumber: Number(playerNumber), opponentCode, opponentName: fieldOf(line, '\t', 3),
      control: readTimeControl(fieldOf(line, '\t', 4)) ?? noClock,
    });
  }
  return games;
}

/** The request for every game being played the player may find, the player's own first (act=todas). */
export function allLiveGamesBody(code: number): string {
  return `txtcod=${code}&act=todas&`;
}

/** A player of a listed game. */
export interface ListedPlayer {
  code: number;
  name: string;
  /** The rating of the game's speed class as players read it ("1612", "1500?"); empty when none. */
  rating: string;
}

/** One game of "Partidas em andamento". */
export interface ListedGame {
  number: number;
  white: ListedPlayer;
  black: ListedPlayer;
  /** The time control's wire form; empty without a clock. */
  control: string;
  /** Moves made so far by both sides (half-moves). */
  plies: number;
  /** The player's number in the game (0 white, 1 black); null for another's game. */
  own: 0 | 1 | null;
}

/** Whether a text is a rating as the server shows it: a whole number, then an optional "?". */
const isRating = (text: string) => parseWholeNumber(text.endsWith('?') ? text.slice(0, -1) : text, 0, 99_999) !== null;

function listedPlayer(line: string, first: number): ListedPlayer | null {
  const code = parseCode(fieldOf(line, '\t', first));
  const rating = fieldOf(line, '\t', first + 2);
  return code === null ? null : { code, name: fieldOf(line, '\t', first + 1), rating: isRating(rating) ? rating : '' };
}

/**
 * One line of the list: game TAB white's code, name, rating TAB black's TAB control TAB
 * moves made TAB the player's number ("0", "1", empty); fields after these are ignored.
 * Null for a line that names no game or players.
 */
export function readListedGame(line: string): ListedGame | null {
  const text = line.replace(/[\r\n]+$/, '');
  const number = parseCode(fieldOf(text, '\t', 0));
  const white = listedPlayer(text, 1);
  const black = listedPlayer(text, 4);
  const plies = parseWholeNumber(fieldOf(text, '\t', 8), 0, 1_000_000);
  const own = fieldOf(text, '\t', 9);
  if (number === null || !white || !black || plies === null || !['', '0', '1'].includes(own)) return null;
  return { number, white, black, control: fieldOf(text, '\t', 7), plies, own: own === '' ? null : own === '0' ? 0 : 1 };
}

/** The list's lines; unreadable lines are left out. */
export function readListedGames(reply: string): ListedGame[] {
  return splitLines(reply).map(readListedGame).filter((game): game is ListedGame => game !== null);
}

/** The number of the move being played: 1 before anybody moved. */
export function moveNumber(game: ListedGame): number {
  return Math.floor(game.plies / 2) + 1;
}

/** A player's name with the rating in words: "Bruno (1500 provisório)". */
function nameWithRating(player: ListedPlayer): string {
  if (player.rating === '') return player.name;
  const rating = player.rating.endsWith('?') ? `${player.rating.slice(0, -1)} provisório` : player.rating;
  return `${player.name} (${rating})`;
}

/** A game of "Partidas em andamento" in words, the player's own said as such. */
export function listedGameWords(game: ListedGame): string {
  const words = timeControlWords(readTimeControl(game.control) ?? noClock);
  const rest = `${words.charAt(0).toLowerCase()}${words.slice(1)}, lance ${moveNumber(game)}`;
  if (game.own === null) return `${nameWithRating(game.white)} contra ${nameWithRating(game.black)}, ${rest}`;
  const opponent = game.own === 0 ? game.black : game.white;
  return `Sua partida contra ${nameWithRating(opponent)}, você joga com as ${game.own === 0 ? 'brancas' : 'pretas'}, ${rest}`;
}


/** A user's item in the list of who is on line, when a game with that user is being played. */
export function liveGameItemWords(name: string): string {
  return `${name} Partida em andamento, para voltar a ela pressione enter.`;
}

/** Said after the login when games wait for the player. */
export function liveGamesGreeting(games: readonly LiveGame[]): string {
  if (games.length === 0) return '';
  const names = games.map((game) => game.opponentName).join(', ');
  return games.length === 1 ? `Você tem uma partida em andamento, com ${names}.` : `Você tem ${games.length} partidas em andamento, com ${names}.`;
}

/** Said when the page is back in a game: the opponent, the last move, whose turn. */
export function rejoinWords(opponentName: string, lastMove: string | null, turn: string): string {
  // The turn's words may start with a clip's words, written in lower case.
  const sentence = turn.charAt(0).toUpperCase() + turn.slice(1);
  return `Você voltou à partida com ${opponentName}. ${lastMove ? `Última jogada: ${lastMove}. ` : 'Nenhuma jogada ainda. '}${sentence}`;
}
