// How a game's endings are told: the words come from the game window's own table
// (speech/spokenboard/endingtexts.tsv), and each ending takes the same words, clips and
// winner as the window's ending news; tests/data/ending-words-cases.json pins both.
import endingTable from '../../speech/spokenboard/endingtexts.tsv';
import type { Spoken } from './movewords';

const texts = new Map<string, string>();
for (const line of endingTable.split('\n')) {
  const [key, text] = line.replace(/\r$/, '').split('\t');
  if (key && !key.startsWith('#') && text !== undefined) texts.set(key, text);
}

/** The keys of the table the page names; a test finds each in the table. */
export const endingKeys = [
  'WhiteWon', 'BlackWon', 'PlayerWon', 'PlayerMated', 'OpponentMated', 'PlayerResigned', 'OpponentResigned',
  'PlayerAcceptedDraw', 'OpponentAcceptedDraw', 'Stalemate', 'DeadPosition', 'Repetition', 'FiftyMoves',
  'PlayerTimeOut', 'OpponentTimeOut', 'NamedOpponentTimeOut', 'PlayerInterrupted', 'ServerInterrupted', 'ResultDraw',
  'ResultAborted', 'WatchingRefusal', 'WatchingStart', 'WatchedMate', 'WatchedResigned', 'WatchedDrawAgreed',
  'WatchedTimeOut', 'WatchedInterrupted', 'WatchedWhiteTurn', 'WatchedBlackTurn', 'WatchedWhiteName',
  'WatchedBlackName', 'WatchRefusedFull', 'WatchRefusedTooMany', 'WatchRefusedPrivate', 'WatchRefusedPlayer',
  'WatchRefusedMissing', 'WatchRefusedSession', 'WatchRefusedGone', 'WatchStopped', 'ConnectionLost', 'ConnectionBack',
  'WatchedTakeback',
] as const;
type EndingKey = (typeof endingKeys)[number];

/** One text of the table. */
export const endingText = (key: EndingKey): string => texts.get(key) ?? '';

/** "As brancas venceram o jogo." or "As pretas venceram o jogo.". */
export const winnerWords = (whiteWon: boolean): string => endingText(whiteWon ? 'WhiteWon' : 'BlackWon');

/** A draw's words ("empate por afogamento") as the sentence that ends a game: "Empate por afogamento.". */
export const drawSentence = (words: string): string => (words ? `${words[0].toUpperCase()}${words.slice(1)}.` : '.');

/** The endings the page tells, under the game window's names for them. */
export type GameEnd =
  | 'OwnMate' | 'OpponentMated' | 'OwnResignation' | 'OpponentResigned' | 'DrawAcceptedByPlayer'
  | 'DrawAcceptedByOpponent' | 'DrawnOnTheBoard' | 'OwnTimeOut' | 'OpponentTimeOut' | 'InterruptedByPlayer'
  | 'InterruptedByServer' | 'ResultFromServer';

/**
 * An ending as the player with white or black hears it. `detail` is the draw's words for
 * DrawnOnTheBoard, the opponent's name for OpponentTimeOut, and the game pages' result ("0"
 * draw, "1" white won, "2" black won) for ResultFromServer, which is empty for any other.
 */
export function endingNews(end: GameEnd, playerWhite: boolean, detail = ''): Spoken {
  switch (end) {
    // The board has just said the mate: no sound may cut it.
    case 'OwnMate': return { text: `${endingText('PlayerMated')} ${winnerWords(!playerWhite)}` };
    case 'OpponentMated': return { text: endingText('OpponentMated'), clips: 'parabensven.wav' };
    case 'OwnResignation': return { text: `${endingText('PlayerResigned')} ${winnerWords(!playerWhite)}`, clips: 'cair.wav' };
    case 'OpponentResigned': return { text: endingText('OpponentResigned'), clips: 'cair.wav parabensaba.wav' };
    case 'DrawAcceptedByPlayer': return { text: endingText('PlayerAcceptedDraw'), clips: 'cair.wav' };
    case 'DrawAcceptedByOpponent': return { text: endingText('OpponentAcceptedDraw'), clips: 'cair.wav' };
    // No clip names these draws: the words are said.
    case 'DrawnOnTheBoard': return { text: drawSentence(detail) };
    case 'OwnTimeOut': return { text: endingText('PlayerTimeOut'), clips: 'cair.wav' };
    case 'OpponentTimeOut':
      return { text: detail ? endingText('NamedOpponentTimeOut').replace('%1', detail) : endingText('OpponentTimeOut'), clips: 'cair.wav' };
    case 'InterruptedByPlayer': return { text: endingText('PlayerInterrupted'), clips: 'cair.wav' };
    case 'InterruptedByServer': return { text: endingText('ServerInterrupted'), clips: 'cair.wav' };
    case 'ResultFromServer': return { text: resultWords(detail, playerWhite), clips: 'cair.wav' };
  }
}

/** The game pages' result in words, empty for a result that is none of "0", "1", "2". */
function resultWords(result: string, playerWhite: boolean): string {
  if (result === '0') return endingText('ResultDraw');
  if (result !== '1' && result !== '2') return '';
  return (result === '1') === playerWhite ? endingText('PlayerWon') : winnerWords(result === '1');
}

/** How a game someone watches ended, under the game window's names (WatchedEnd). */
export type WatchedEnd = 'Mate' | 'Resigned' | 'DrawAgreed' | 'DrawnOnTheBoard' | 'TimeOut' | 'Interrupted' | 'Result' | 'Aborted';

/**
 * A watched game's ending as its spectator hears it, about both players by name. `white` is
 * the side the ending names (the side mated, that resigned, ran out of time or interrupted);
 * `detail` the draw's words for DrawnOnTheBoard and the server's result for TimeOut and Result.
 */
export function watchedEndingWords(end: WatchedEnd, white: boolean, whiteName: string, blackName: string, detail = ''): string {
  const named = white ? whiteName : blackName;
  const result = (code: string) => (code === '0' ? endingText('ResultDraw') : winnerWords(code === '1'));
  switch (end) {
    case 'Mate': return `${endingText('WatchedMate')} ${winnerWords(!white)}`;
    case 'Resigned': return `${endingText('WatchedResigned').replace('%1', named)} ${winnerWords(!white)}`;
    case 'DrawAgreed': return endingText('WatchedDrawAgreed');
    case 'DrawnOnTheBoard': return drawSentence(detail);
    case 'TimeOut': return `${endingText('WatchedTimeOut').replace('%1', named)} ${detail ? result(detail) : winnerWords(!white)}`;
    case 'Interrupted': return endingText('WatchedInterrupted').replace('%1', named);
    case 'Result': return result(detail);
    case 'Aborted': return endingText('ResultAborted');
  }
}

/**
 * A move taken back by consent, as its spectator hears it: whose move went back, who agreed,
 * and whose turn it is now (the mover's).
 */
export function watchedTakebackWords(moverWhite: boolean, whiteName: string, blackName: string): string {
  const [mover, other] = moverWhite ? [whiteName, blackName] : [blackName, whiteName];
  const turn = endingText(moverWhite ? 'WatchedWhiteTurn' : 'WatchedBlackTurn');
  return `${endingText('WatchedTakeback').replace('%1', mover).replace('%2', other)} ${turn}`;
}
