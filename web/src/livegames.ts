// The player's own games being played, as the server lists them after a login: each one can
// be gone back into where it stands, its moves read again from the relay.
import { fieldOf, parseCode, splitLines } from './fields';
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

/** The button of a game in "Suas partidas em andamento". */
export function liveGameWords(game: LiveGame): string {
  const side = game.playerNumber === 0 ? 'brancas' : 'pretas';
  return `Voltar à partida com ${game.opponentName}: você joga com as ${side}, ${timeControlWords(game.control).toLowerCase()}.`;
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

/** Said to a player during a game when the opponent's page or centre left the server, and when it is back. */
export function opponentPresenceWords(name: string, present: boolean): string {
  return present ? `${name} voltou ao servidor.` : `${name} saiu do servidor. A partida continua quando voltar.`;
}
