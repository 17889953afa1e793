// The archive pages' replies, read as the centre reads them (protocol/archiveline.*): one
// record per line, fields separated by TAB, numbers read as far as they go, a missing field
// empty. tests/data/history-words-cases.json and ranking-cases.json give both readers the
// same lines.
import { fieldOf, leadingNumberOf, splitLines } from './fields';
import type { RankedPlayer } from './ratingwords';

/** A player's finished games, a page at a time (txtcod, txtpagina). */
export const historyPage = '/xadrez/partidas.asp';
/** One finished game as PGN (txtcod: the game). */
export const gamePgnPage = '/xadrez/partida.pgn';
/** Every finished game of a player as one PGN file (txtcod: the player). */
export const historyPgnPage = '/xadrez/partidas.pgn';
/** A player's ratings, a line per speed class played rated (txtcod: the player). */
export const ratingsPage = '/xadrez/rating.asp';
/** A speed class's ranking, a page at a time (txtclasse, txtpagina). */
export const rankingPage = '/xadrez/classificacao.asp';

/** The body of a page of `player`'s games, `page` from 1. */
export const historyBody = (player: number, page: number): string => `txtcod=${player}&txtpagina=${page}&`;
/** The body of page `page` (from 1) of the ranking of class `speed` (its key). */
export const rankingBody = (speed: string, page: number): string => `txtclasse=${speed}&txtpagina=${page}&`;
/** The body of the pages that name one player or one game. */
export const codeBody = (code: number): string => `txtcod=${code}&`;

/** The first line of a page of games: how many games, this page, how many pages. */
export interface HistoryHeader {
  total: number;
  page: number;
  pages: number;
}

/** One finished game as the player's list shows it. */
export interface ArchivedGame {
  number: number;
  /** "AAAA-MM-DD", UTC. */
  date: string;
  white: number;
  whiteName: string;
  black: number;
  blackName: string;
  /** "1-0", "0-1", "1/2-1/2" or "*". */
  result: string;
  /** The server's key of how it ended ("mate", "time-out"...); empty for an old game. */
  ending: string;
  timeControl: string;
  /** "blitz", "rapida", "classica"; empty without a clock. */
  speed: string;
  rated: boolean;
  plies: number;
  /** Each side's rating after a rated game ("1532", "1500?") and its change ("+14"); empty otherwise. */
  whiteRating: string;
  whiteChange: string;
  blackRating: string;
  blackChange: string;
}

/** One speed class's rating of a player. */
export interface ClassRating {
  speed: string;
  rating: number;
  deviation: number;
  provisional: boolean;
  games: number;
}

/** One page of a player's games. */
export interface HistoryPage {
  header: HistoryHeader;
  games: ArchivedGame[];
}

const field = (line: string, index: number) => fieldOf(line, '\t', index);
const number = (line: string, index: number) => leadingNumberOf(field(line, index));

export function readHistoryHeader(line: string): HistoryHeader {
  return { total: number(line, 0), page: number(line, 1), pages: number(line, 2) };
}

export function readArchivedGame(line: string): ArchivedGame {
  return {
    number: number(line, 0), date: field(line, 1), white: number(line, 2), whiteName: field(line, 3),
    black: number(line, 4), blackName: field(line, 5), result: field(line, 6), ending: field(line, 7),
    timeControl: field(line, 8), speed: field(line, 9), rated: field(line, 10) === '1', plies: number(line, 11),
    whiteRating: field(line, 12), whiteChange: field(line, 13), blackRating: field(line, 14), blackChange: field(line, 15),
  };
}

export function readClassRating(line: string): ClassRating {
  return {
    speed: field(line, 0), rating: number(line, 1), deviation: number(line, 2), provisional: field(line, 3) === '1',
    games: number(line, 4),
  };
}

/** A page of games from its reply; null when the first line is no header of a page (an error page). */
export function readHistoryPage(reply: string): HistoryPage | null {
  const lines = splitLines(reply).filter((line) => line !== '');
  if (lines.length === 0) return null;
  const header = readHistoryHeader(lines[0]);
  if (header.page < 1 || header.pages < header.page) return null;
  return { header, games: lines.slice(1).map(readArchivedGame).filter((game) => game.number > 0) };
}

/** The ratings of a Ratings reply, a line per class. */
export function readClassRatings(reply: string): ClassRating[] {
  return splitLines(reply).filter((line) => line !== '').map(readClassRating);
}

/** One page of a class's ranking: the header counts players, not games. */
export interface RankingPage {
  header: HistoryHeader;
  players: RankedPlayer[];
}

export function readRankedPlayer(line: string): RankedPlayer {
  return {
    position: number(line, 0), code: number(line, 1), name: field(line, 2), rating: number(line, 3),
    deviation: number(line, 4), games: number(line, 5), provisional: field(line, 6) === '1',
  };
}

/** A ranking page from its reply; null when the first line is no header of a page. */
export function readRankingPage(reply: string): RankingPage | null {
  const lines = splitLines(reply).filter((line) => line !== '');
  if (lines.length === 0) return null;
  const header = readHistoryHeader(lines[0]);
  if (header.page < 1 || header.pages < header.page) return null;
  return { header, players: lines.slice(1).map(readRankedPlayer).filter((player) => player.position > 0) };
}
