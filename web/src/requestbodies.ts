// The form bodies the programs post, byte for byte: field names and order as they send
// them; values go in unchanged, nothing is escaped.
import { wireForm } from './relayline';
import { formatTimeControl, noClock, TimeControl } from './timecontrol';
import { waitField } from './waitingread';

/** The pages of the game web server. */
export const page = {
  login: '/xadrez/login.asp',
  passwordChange: '/xadrez/senha.asp',
  presence: '/xadrez/logs.asp',
  games: '/xadrez/games.asp',
  relayWrite: '/includes/env.asp',
  relayRead: '/includes/rec.asp',
  poll: '/xadrez/chgetlance.asp',
  clock: '/xadrez/chrelogio.asp',
  resend: '/xadrez/chsetlance.asp',
  command: '/xadrez/chsetcommand.asp',
  timeOver: '/xadrez/chgamerover.asp',
  rematch: '/xadrez/chrevanche.asp',
  watch: '/xadrez/assistir.asp',
  puzzleRecord: '/xadrez/exercicios.asp',
  news: '/xadrez/gameid.html',
  registration: '/login/log_frm.asp?act=add',
} as const;

/** The request header that carries the session token the login reply gave. */
export const sessionHeader = 'X-Zidodi-Sessao';
/** The status of a refusal for want of a live session: only a new login can help. */
export const noSessionStatus = 403;

/** The steps sent with act=start. */
export const startStep = { accepted: 1, confirmed: 3, windowStarted: 4 } as const;

/** The folder the programs name their relay files in. */
export const relayFolder = '\\xadrez\\games\\';

function body(pairs: [string, string | number][], finalSeparator = true): string {
  return pairs.map(([name, value]) => `${name}=${value}`).join('&') + (finalSeparator ? '&' : '');
}

/** "/xadrez/login.asp": the login and password exactly as typed. */
export function loginBody(login: string, password: string): string {
  return body([['txtlogin', login], ['txtpws', password]]);
}

/** "/xadrez/senha.asp": the login, the one-time password and the new one, exactly as typed. */
export function passwordChangeBody(login: string, password: string, newPassword: string): string {
  return body([['txtlogin', login], ['txtpws', password], ['txtnova', newPassword]]);
}
/** The wait field, when a read is to wait (`seconds` above 0). */
function waitFields(seconds: number): [string, number][] {
  return seconds > 0 ? [[waitField, seconds]] : [];
}

/**
 * "/xadrez/logs.asp" act=ping; with `waitSeconds`, held until an invitation changes; with
 * `speed` (a speed class's key), each line of the reply carries that user's rating in it.
 */
export function pingBody(code: number, waitSeconds = 0, speed = ''): string {
  const classField: [string, string][] = speed ? [['txtclasse', speed]] : [];
  return body([['txtcod', code], ['act', 'ping'], ...waitFields(waitSeconds), ...classField]);
}
/** "/xadrez/logs.asp" act=logoff. */
export function logoffBody(code: number): string {
  return body([['txtcod', code], ['act', 'logoff']]);
}
/**
 * The time control field, sent only for a game with a clock, as the desktop centre does; then
 * txtrating "1" for a rated game, which only a game with a clock can be. A casual game sends
 * none, as every game did before ratings.
 */
function clockFields(control: TimeControl, rated: boolean): [string, string][] {
  const wire = formatTimeControl(control);
  if (wire === '') return [];
  return rated ? [['txtrelogio', wire], ['txtrating', '1']] : [['txtrelogio', wire]];
}

/**
 * "/xadrez/games.asp" act=new: `code` invites `otherCode`, with the game's time control, rated or
 * not. A private game, which only its two players find among the games being played, writes every
 * field up to txtprivada: the control (empty without a clock) and txtrating.
 */
export function inviteBody(code: number, otherCode: number, control: TimeControl = noClock, rated = false,
  privateGame = false): string {
  const fields: [string, string | number][] = [['txtcod', code], ['txtcod2', otherCode], ['act', 'new']];
  if (privateGame) {
    const wire = formatTimeControl(control);
    // Only a game with a clock can be rated.
    return body([...fields, ['txtrelogio', wire], ['txtrating', rated && wire !== '' ? 1 : 0], ['txtprivada', 1]]);
  }
  return body([...fields, ...clockFields(control, rated)]);
}
/** "/xadrez/games.asp" act=remove: the game is withdrawn or refused. */
export function cancelBody(game: number): string {
  return body([['txtcod', game], ['act', 'remove']]);
}
/**
 * "/xadrez/games.asp" act=start with one of the startStep steps; the acceptance repeats the
 * invitation's time control and whether it is rated, which the server checks against the
 * invitation it stored (an acceptance that leaves the rating out makes the game casual).
 */
export function startBody(game: number, step: number, control: TimeControl = noClock, rated = false): string {
  return body([['txtcod', game], ['txtcod2', step], ['act', 'start'], ...clockFields(control, rated)]);
}
/** "/xadrez/games.asp" act=end: the winner's code (0 a draw), then the reporting player's. */
export function gameEndBody(game: number, first: number, second: number): string {
  return body([['txtcod', game], ['txtcod2', first], ['txtcod3', second], ['act', 'end']]);
}
/** The relay file of a game as the programs name it: "\xadrez\games\1234.txt". */
export function relayFilePath(game: number): string {
  return `${relayFolder}${game}.txt`;
}
/** "/includes/env.asp": appends a line to the relay, in its wire form (blanks as "#"). */
export function relayWriteBody(relayFile: string, line: string): string {
  return body([['arq', relayFile], ['msg', wireForm(line)]], false);
}
/** The same, saying after the line that the writer understands the takeback lines ("voltar=1"). */
export function relayWriteTakebackBody(relayFile: string, line: string): string {
  return body([['arq', relayFile], ['msg', wireForm(line)], ['voltar', 1]], false);
}
/** "/includes/rec.asp": the relay's lines from `index` on; with `waitSeconds`, held until one comes. */
export function relayReadBody(relayFile: string, index: number, waitSeconds = 0): string {
  return body([['arq', relayFile], ['indexpos', index], ...waitFields(waitSeconds)], false);
}
/** "/xadrez/chgetlance.asp": the poll of the game pages; txtid 1 white, 2 black. */
export function pollBody(relayFileName: string, playerWhite: boolean): string {
  return body([['txtcod', relayFileName], ['txtid', playerWhite ? 1 : 2], ['txtmsn', '']]);
}
/** "/xadrez/chsetlance.asp": the player's last move again, with the encoded position. */
export function resendBody(relayFileName: string, playerWhite: boolean, move: string, usedMs: number,
                           encodedPosition: string): string {
  return body([['txtcod', relayFileName], ['txtid', playerWhite ? 1 : 2], ['txtply', move], ['txttime', usedMs],
    ['txttab', encodedPosition]]);
}
/** "/xadrez/chsetcommand.asp" txtcmd 130: the player interrupts the game. */
export function interruptBody(relayFileName: string, playerWhite: boolean): string {
  return body([['txtcod', relayFileName], ['txtid', playerWhite ? 1 : 2], ['txtcmd', 130], ['txtmsg', '']]);
}
/** "/xadrez/chrevanche.asp": an act of the finished game's rematch ("ler", "propor", "aceitar", "recusar", "sair"). */
export function rematchBody(relayFileName: string, playerWhite: boolean, act: string): string {
  return body([['txtcod', relayFileName], ['txtid', playerWhite ? 1 : 2], ['txtact', act]]);
}
/** "/xadrez/chgamerover.asp": a side's time ran out; txtid names the winner, the other side. */
export function timeOverBody(relayFileName: string, whiteRanOut: boolean, date: string, time: string): string {
  return body([['txtcod', relayFileName], ['txtid', whiteRanOut ? 2 : 1], ['txtdata', date], ['txttime', time]]);
}
/** "/xadrez/chrelogio.asp": the game's clock as the server keeps it. */
export function clockBody(relayFileName: string, playerWhite: boolean): string {
  return body([['txtcod', relayFileName], ['txtid', playerWhite ? 1 : 2]]);
}

/** The acts of the spectators' page: the relay's lines, the game's state and clock, leaving. */
export const watchAct = { lines: 'lances', state: 'estado', leave: 'sair' } as const;
/** "/xadrez/assistir.asp": a spectator's act on a game; the lines from `index` on, held `waitSeconds` when asked. */
export function watchBody(game: number, act: string, index = 0, waitSeconds = 0): string {
  return body([['txtcod', game], ['act', act], ['indexpos', index], ...waitFields(waitSeconds)]);
}

/** The acts of the puzzle record page: read the caller's standing, keep a puzzle's outcome. */
export const puzzleRecordAct = { read: 'ler', keep: 'guardar' } as const;
/** "/xadrez/exercicios.asp" act=ler: the caller's puzzle rating and outcomes. */
export function puzzleReadBody(code: number): string {
  return body([['txtcod', code], ['act', puzzleRecordAct.read]]);
}
/** "/xadrez/exercicios.asp" act=guardar: the outcome of the puzzle `puzzleId`, "1" solved, "0" failed. */
export function puzzleKeepBody(code: number, puzzleId: string, solved: boolean): string {
  return body([['txtcod', code], ['act', puzzleRecordAct.keep], ['txtexercicio', puzzleId], ['txtresolvido', solved ? 1 : 0]]);
}
