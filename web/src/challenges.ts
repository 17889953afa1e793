// Open challenges: "Procuro adversário" offered to everyone on line, the first to accept
// plays it with the colours the server draws. Their lines come after the users in the reply
// of a ping that asks for them, led by a word where a user's code would be, so that a reader
// of users skips them; the desktop centre reads and says them with the same words.
import { fieldOf, maximumCode, parseCode, parseWholeNumber, splitLines } from './fields';
import { formatTimeControl, readTimeControl, TimeControl, timeControlWords } from './timecontrol';

/** The challenge page. */
export const challengesPage = '/xadrez/desafios.asp';
/** The ping's last field that asks for the challenge lines. */
const askField = 'txtdesafios=1&';
/** The first field of a challenge line. */
const marker = 'DESAFIO';

/** One challenge as its reader sees it. */
export interface ChallengeLine {
  id: number;
  /** The poster; for the reader's own, the reader while open and the accepting player once taken. */
  opponent: number;
  name: string;
  control: TimeControl;
  rated: boolean;
  /** The game it became; 0 while open. */
  game: number;
  /** The reader's player number in that game: 0 white, 1 black. */
  player: number;
}

/** A challenge line; null for any other line. */
export function readChallengeLine(text: string): ChallengeLine | null {
  const line = text.replace(/[\r\n]+$/, '');
  const field = (index: number) => fieldOf(line, '\t', index);
  if (field(0) !== marker) return null;
  const id = parseWholeNumber(field(1), 1, maximumCode);
  const opponent = parseCode(field(2));
  const control = readTimeControl(field(4));
  const game = parseWholeNumber(field(6), 0, maximumCode);
  const rated = field(5);
  const player = field(7);
  if (id === null || opponent === null || control === null || game === null || (rated !== '1' && rated !== '0') ||
      (player !== '0' && player !== '1')) return null;
  return { id, opponent, name: field(3), control, rated: rated === '1', game, player: Number(player) };
}

/** The challenges of a presence reply, in its order. */
export function readChallenges(reply: string): ChallengeLine[] {
  return splitLines(reply).map(readChallengeLine).filter((line): line is ChallengeLine => line !== null);
}

/** What the list says of a challenge, and says when it appears. */
export function challengeWords(challenge: { name: string; control: TimeControl; rated: boolean }): string {
  const control = challenge.control.baseSeconds > 0 ? timeControlWords(challenge.control) : 'sem relógio';
  return `${challenge.name}: Procuro adversário: ${control}, ${challenge.rated ? 'valendo rating' : 'partida amistosa'}`;
}

/** What the player hears of the challenge page's refusal reason; '' (no reply) or another gives a general text. */
export function challengeRefusalWords(reason: string): string {
  const words: Record<string, string> = {
    'the challenge was accepted already': 'O desafio já foi aceito.',
    'the challenge was withdrawn or has lapsed': 'O desafio não está mais aberto.',
    'a player cannot accept their own challenge': 'Este desafio é seu: espere que outro jogador o aceite.',
    'the player has a challenge open already': 'Você já tem um desafio aberto. Retire-o antes de lançar outro.',
    'too many challenges posted lately': 'Você lançou muitos desafios em pouco tempo. Espere alguns minutos.',
    'only a player on line may post a challenge': 'Conecte-se ao servidor para lançar um desafio.',
    'the game could not begin': 'O servidor não pôde começar a partida: há partidas demais em aberto.',
  };
  return words[reason] ?? 'O servidor não respondeu. Tente de novo.';
}

/** A ping's body asking for the challenge lines too. */
export function askingPing(pingBody: string): string {
  return pingBody + askField;
}
/** `code` offers a game with `control`, rated only with a clock. */
export function postChallengeBody(code: number, control: TimeControl, rated: boolean): string {
  return `txtcod=${code}&act=novo&txtrelogio=${formatTimeControl(control)}&txtrating=${rated && control.baseSeconds > 0 ? 1 : 0}&`;
}
/** `code` withdraws their open challenge. */
export function withdrawChallengeBody(code: number): string {
  return `txtcod=${code}&act=retirar&`;
}
/** `code` accepts challenge `id`. */
export function acceptChallengeBody(code: number, id: number): string {
  return `txtcod=${code}&act=aceitar&txtdesafio=${id}&`;
}
/** `code`, the poster of challenge `id`, started the game it became. */
export function challengeStartedBody(code: number, id: number): string {
  return `txtcod=${code}&act=iniciado&txtdesafio=${id}&`;
}
