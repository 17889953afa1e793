// Waiting reads: the relay read, the game poll and the ping may end with one more field, the
// seconds the server may hold the request until it has something new for the reader. A page
// that holds one makes the next as soon as it ends, and a server that refuses them is polled.

/** The field that asks for the wait, after the page's own fields. */
export const waitField = 'espera';
/** The longest wait the server holds a request for. */
export const longestWaitSeconds = 25;
/** The header of a held relay read that found no line but news on the game pages. */
export const newsHeader = 'X-Zidodi-Novidade';
/** That header's value: poll the game pages now. */
export const gameNews = 'jogo';
/** How much longer than its wait a held read may take before it counts as cut. */
export const heldReadSlackMs = 10000;
/** The longest pause between tries of a waiting read that keeps failing. */
const longestRetryMs = 15000;

/** The time-out of a request the server may hold `waitSeconds`. */
export function heldTimeoutMs(waitSeconds: number): number {
  return waitSeconds * 1000 + heldReadSlackMs;
}

/** The pause before the next try after `failures` tries in a row failed: the first is made again at once. */
export function retryDelayMs(failures: number): number {
  return failures <= 1 ? 0 : Math.min(longestRetryMs, 1000 * 2 ** (failures - 2));
}

/**
 * The pauses between the waiting reads of one kind. After a read that brought something, or
 * was held for most of its wait, the next is made at once. Reads that failed, or came back
 * early with nothing (as when another tab of the same player took their place, which the
 * server answers at once), follow each other after growing pauses, so that two tabs never
 * ask in a tight loop.
 */
export class WaitPacing {
  private misses = 0;

  /** Whether a read started at `startedAt` was held for most of a wait of `waitSeconds`. */
  static heldLong(startedAt: number, waitSeconds: number, now = Date.now()): boolean {
    return now - startedAt >= (waitSeconds * 1000) / 2;
  }

  /** The pause after a read that brought something or was held long: none. */
  answered(): number {
    this.misses = 0;
    return 0;
  }

  /** The pause after a read that failed or came back early with nothing. */
  missed(): number {
    return retryDelayMs(++this.misses);
  }
}

/** Whether a status refuses the wait itself (a limit reached, or a wait the server does not take): poll instead. */
export function waitRefused(status: number): boolean {
  return status === 429 || status === 400;
}
