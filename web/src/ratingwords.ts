// Ratings in words: the speed classes a rating is kept for, a rating as it is said ("1.532",
// "1.500, provisório"), the player's news after a rated game, a player's place in the
// ranking. tests/data/ranking-cases.json pins them for the programs and the page.
import type { TimeControl } from './timecontrol';

/** The classes a rating is kept for, fastest first, as the server's keys name them. */
export const speedClasses = ['blitz', 'rapida', 'classica'] as const;
export type SpeedClass = (typeof speedClasses)[number];

/** A class's name as players read it. */
const classNames = new Map<string, string>([['blitz', 'blitz'], ['rapida', 'rápida'], ['classica', 'clássica']]);
/** A class as the kind of game a rating is for. */
const classGames = new Map<string, string>([['blitz', 'partidas blitz'], ['rapida', 'partidas rápidas'], ['classica', 'partidas clássicas']]);

/** The estimated durations, base + 40 × increment, below which a game is blitz, and rápida. */
const blitzBelowSeconds = 8 * 60;
const rapidBelowSeconds = 25 * 60;
const incrementWeight = 40;

/** The class of a time control by its estimated duration; null for a game without a clock. */
export function speedClassOf(control: TimeControl): SpeedClass | null {
  if (control.baseSeconds === 0) return null;
  const estimated = control.baseSeconds + incrementWeight * control.incrementSeconds;
  return estimated < blitzBelowSeconds ? 'blitz' : estimated < rapidBelowSeconds ? 'rapida' : 'classica';
}

/** A class's name as players read it ("rápida"), from its key; undefined for another key. */
export const speedClassWords = (speed: string): string | undefined => classNames.get(speed);

/** A class's name, as a chooser lists it: "Rápida". */
export function speedClassName(speed: SpeedClass): string {
  const name = classNames.get(speed) ?? speed;
  return name[0].toUpperCase() + name.slice(1);
}

/** Whole points with a dot between thousands: 1532 as "1.532". */
const figure = (points: string): string => points.replace(/\B(?=([0-9]{3})+$)/g, '.');

/** A rating as the server shows it ("1532", "1500?") in words: "1.532", "1.500, provisório". */
export function ratingFigureWords(shown: string): string {
  const match = /^([0-9]+)(\??)$/.exec(shown);
  if (!match) return shown;
  return match[2] ? `${figure(match[1])}, provisório` : figure(match[1]);
}

/**
 * The player's rating after a rated game: "Seu rating de partidas rápidas: 1.532, mais 14",
 * from the class's key and the rating and change the game's archive line gives; empty when
 * either is missing or the class is unknown.
 */
export function ratingNewsWords(speed: string, rating: string, change: string): string {
  const kind = classGames.get(speed);
  if (!kind || !rating || !change) return '';
  const amount = change.slice(1);
  const changed = change.startsWith('+') ? `mais ${amount}` : change.startsWith('-') ? `menos ${amount}` : 'sem mudança';
  return `Seu rating de ${kind}: ${ratingFigureWords(rating)}, ${changed}`;
}

/** A user's rating in the list of who is on line, for the class asked for: "Rating rápida: 1.532". */
export function presenceRatingWords(speed: SpeedClass, shown: string): string {
  return shown ? `Rating ${classNames.get(speed)}: ${ratingFigureWords(shown)}` : '';
}

/** One player of a ranking. */
export interface RankedPlayer {
  position: number;
  code: number;
  name: string;
  rating: number;
  deviation: number;
  games: number;
  provisional: boolean;
}

/** A ranked player: "1º, Ana, 1.732 pontos, 54 partidas", "51º, Caio, 1.650 pontos, provisório, 1 partida". */
export function rankedWords(player: RankedPlayer): string {
  const games = player.games === 1 ? '1 partida' : `${player.games} partidas`;
  return `${player.position}º, ${player.name}, ${figure(String(player.rating))} pontos, ${player.provisional ? 'provisório, ' : ''}${games}`;
}

/** A ranking page's heading: "Classificação rápida: 120 jogadores, página 1 de 3". */
export function rankingHeaderWords(speed: SpeedClass, total: number, page: number, pages: number): string {
  const name = `Classificação ${classNames.get(speed)}`;
  if (total === 0) return `${name}: ninguém tem rating ainda`;
  return `${name}: ${total} ${total === 1 ? 'jogador' : 'jogadores'}, página ${page} de ${pages}`;
}
