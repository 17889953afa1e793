// When a connection to the server that keeps failing is told, for the player's relay and a
// spectator's reads alike, as the game window tells it: once, when requests have failed for
// a while without one working in between (the page goes on trying), and once more when one
// works again after that. tests/data/connection-trouble-cases.json pins both.
import { endingText } from './endings';

/** How long requests fail before the player hears of it. */
export const troubleAfterMs = 30000;

/** What the player is to hear after an outcome: nothing, the connection lost, or back. */
export type ConnectionNews = '' | 'lost' | 'back';

export class ConnectionTrouble {
  private failingSince: number | null = null;
  private lostSaid = false;

  /** A request failed at `now` (milliseconds). */
  failed(now: number, afterMs = troubleAfterMs): ConnectionNews {
    this.failingSince ??= now;
    if (this.lostSaid || now - this.failingSince < afterMs) return '';
    this.lostSaid = true;
    return 'lost';
  }

  /** A request worked. */
  worked(): ConnectionNews {
    this.failingSince = null;
    const back = this.lostSaid;
    this.lostSaid = false;
    return back ? 'back' : '';
  }
}

/** The words of the news; empty for none. */
export function connectionWords(news: ConnectionNews): string {
  return news === 'lost' ? endingText('ConnectionLost') : news === 'back' ? endingText('ConnectionBack') : '';
}
