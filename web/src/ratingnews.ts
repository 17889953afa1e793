// The player's own new rating after a game that may have been rated, as the server recorded
// it: the page never works a rating out itself. The result reaches the archive once the
// server's referee has seen the game end, which may be a moment after the page saw it, so
// the newest page of the player's games is read again a few times until the game is there.
import { ArchivedGame, historyBody, historyPage, readHistoryPage } from './archivelines';
import { ratingNewsWords } from './ratingwords';
import type { ServerClient } from './serverclient';

/** The pauses before each reading of the archive. */
export const ratingReadPausesMs = [1000, 2000, 4000, 8000];

/**
 * The words of the player's new rating after game `game` ("Seu rating de partidas rápidas:
 * 1.532, mais 14"), or empty when the game changed no rating or never reached the archive.
 * `pause` waits, `stopped` tells when the answer is no longer wanted.
 */
export async function readNewRating(client: Pick<ServerClient, 'post'>, player: number, game: number,
                                    pause: (ms: number) => Promise<void>, stopped: () => boolean): Promise<string> {
  for (const ms of ratingReadPausesMs) {
    await pause(ms);
    if (stopped()) return '';
    const reply = await client.post(historyPage, historyBody(player, 1));
    if (reply.sessionRefused) return '';
    const found = reply.status === 200 ? readHistoryPage(reply.body)?.games.find((line) => line.number === game) : undefined;
    if (found) return newRatingWords(found, player);
  }
  return '';
}

/** The player's news from the archive line of a game: empty for a game that changed no rating. */
export function newRatingWords(game: ArchivedGame, player: number): string {
  if (!game.rated) return '';
  const white = game.white === player;
  return ratingNewsWords(game.speed, white ? game.whiteRating : game.blackRating, white ? game.whiteChange : game.blackChange);
}
