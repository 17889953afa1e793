// "Minhas partidas" in words: each game, the page's heading and the player's ratings said as
// the desktop centre says them (gamecentre/gamehistory.cpp); tests/data/history-words-cases.json
// pins both to the same sentence for the same archive line.
import type { ArchivedGame, ClassRating, HistoryHeader } from './archivelines';
import { speedClassWords } from './ratingwords';

/** The server's keys of how a game ended, in the words the player hears. */
const endingWords = new Map([
  ['mate', 'xeque-mate'],
  ['resignation', 'abandono'],
  ['time-out', 'tempo esgotado'],
  ['agreement', 'acordo'],
  ['repetition', 'repetição'],
  ['fifty-moves', 'regra dos 50 lances'],
  ['seventy-five-moves', 'regra dos 75 lances'],
  ['stalemate', 'afogamento'],
  ['dead-position', 'posição sem mate possível'],
  ['interruption', 'interrupção'],
  ['abort', 'partida anulada'],
  ['inactivity', 'inatividade'],
  ['adjudication', 'decisão do administrador'],
]);

const months = ['janeiro', 'fevereiro', 'março', 'abril', 'maio', 'junho', 'julho', 'agosto', 'setembro', 'outubro',
  'novembro', 'dezembro'];

/** "2026-12-12" as "12 de dezembro de 2026"; any other text as it came. */
function dateWords(date: string): string {
  const parts = date.split('-');
  if (parts.length === 3 && parts.every((part) => /^[0-9]+$/.test(part))) {
    const [year, month, day] = parts.map(Number);
    if (month >= 1 && month <= 12) return `${day} de ${months[month - 1]} de ${year}`;
  }
  return date;
}

/** "+12" as "mais 12 pontos", "-1" as "menos 1 ponto", anything else as no change. */
function changeWords(change: string): string {
  const amount = change.slice(1);
  const unit = amount === '1' ? 'ponto' : 'pontos';
  if (change.startsWith('+')) return `mais ${amount} ${unit}`;
  if (change.startsWith('-')) return `menos ${amount} ${unit}`;
  return 'sem mudança no rating';
}

function resultWords(result: string, white: boolean): string {
  if (result === '1/2-1/2') return 'empate';
  if (result === '1-0') return white ? 'vitória' : 'derrota';
  if (result === '0-1') return white ? 'derrota' : 'vitória';
  return 'sem resultado';
}

/**
 * One game in words, as `player` played it: "Contra Ana, de brancas, vitória por
 * xeque-mate, 34 lances, 12 de dezembro de 2026, valendo rating, mais 12 pontos".
 */
export function gameWords(game: ArchivedGame, player: number): string {
  const white = game.white === player;
  const ending = endingWords.get(game.ending) ?? '';
  const result = resultWords(game.result, white);
  const moves = Math.ceil(game.plies / 2);
  const parts = [
    `Contra ${white ? game.blackName : game.whiteName}`,
    white ? 'de brancas' : 'de pretas',
    ending ? `${result} por ${ending}` : result,
    moves === 1 ? '1 lance' : `${moves} lances`,
    dateWords(game.date),
    game.rated ? 'valendo rating' : 'amistosa',
  ];
  const change = white ? game.whiteChange : game.blackChange;
  if (game.rated && change) parts.push(changeWords(change));
  return parts.join(', ');
}

/** The list's heading: "Minhas partidas: 120 partidas, página 1 de 3". */
export function headerWords(header: HistoryHeader): string {
  if (header.total === 0) return 'Minhas partidas: nenhuma partida terminada';
  return `Minhas partidas: ${header.total} ${header.total === 1 ? 'partida' : 'partidas'}, página ${header.page} de ${header.pages}`;
}

/** The player's ratings: "Seu rating: rápida 1520, provisório; blitz 1400", or that there is none yet. */
export function ratingsWords(ratings: ClassRating[]): string {
  const classes = ratings
    .filter((rating) => speedClassWords(rating.speed) !== undefined)
    .map((rating) => `${speedClassWords(rating.speed)} ${rating.rating}${rating.provisional ? ', provisório' : ''}`);
  return classes.length === 0 ? 'Você ainda não tem rating' : `Seu rating: ${classes.join('; ')}`;
}

/** Why an archive page was not read: the server's refusal, or no reply. */
export function archiveFailureWords(status: number): string {
  if (status === 404) return 'O servidor não tem essa partida ou essa página.';
  if (status === 409) return 'Essa partida ainda não terminou.';
  return 'O servidor não respondeu. Tente de novo em instantes.';
}
