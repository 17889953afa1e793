// The rematch of a finished online game on the page, as in the game window: the player
// offers one or accepts the opponent's offer, declines it, and hears each change once; the
// server keeps the offers (30 s each) and makes the game, the colours swapped.
import { page, rematchBody } from './requestbodies';
import type { Seat } from './onlinegame';
import type { ServerClient } from './serverclient';
import { rematchRefusedWords, rematchStateWords, rematchWords } from './offerwords';

/** The states the rematch page answers, as the caller sees them. */
export const rematchState = {
  none: 0, offeredByCaller: 1, offeredToCaller: 2, made: 3, declined: 4, lapsed: 5, opponentLeft: 6,
} as const;

/** "state|game" read; null for a reply that is not one. */
export function readRematchReply(text: string): { state: number; game: number } | null {
  const match = /^([0-6])\|([0-9]{1,10})\r?\n?$/.exec(text);
  if (!match) return null;
  const state = Number(match[1]);
  const game = Number(match[2]);
  if (state === rematchState.made && game === 0) return null;
  return { state, game };
}

/** How often the offer's state is read after the game. */
const pollMs = 1000;
/** How long it is read after the game or the player's last act: an offer lapses in 30 s. */
const readForMs = 5 * 60 * 1000;

export class PageRematch {
  private known: number = rematchState.none;
  private open = true;
  private acting = false;
  private timer: ReturnType<typeof setInterval> | undefined;
  private readingSince = Date.now();

  /** `timers` false leaves the reading to the caller (tests). */
  constructor(private readonly seat: Seat, private readonly client: Pick<ServerClient, 'post'>,
              private readonly say: (text: string) => void, private readonly made: (next: Seat) => void,
              private readonly changed: () => void = () => {}, private readonly timers = true) {
    this.keepReading();
  }

  /** Reads the offer's state every second from now on, for a while. */
  private keepReading(): void {
    this.readingSince = Date.now();
    if (this.timers && this.timer === undefined) this.timer = setInterval(() => void this.read(), pollMs);
  }

  /** Whether the opponent's offer waits for the player's answer. */
  get offeredToPlayer(): boolean {
    return this.open && this.known === rematchState.offeredToCaller;
  }

  /** Whether a rematch may still come of the game. */
  get isOpen(): boolean {
    return this.open;
  }

  /** "Revanche": offers one, or accepts the opponent's offer. */
  async offerOrAccept(): Promise<void> {
    if (!this.open) return this.say(rematchWords.notNow);
    this.keepReading();
    await this.act(this.offeredToPlayer ? 'aceitar' : 'propor');
  }

  /** Declines the opponent's offer. */
  async decline(): Promise<void> {
    if (this.offeredToPlayer) await this.act('recusar');
  }

  /** One reading of the offer's state. */
  async read(): Promise<void> {
    if (Date.now() - this.readingSince > readForMs) {
      clearInterval(this.timer);
      this.timer = undefined;
    } else if (this.open && !this.acting) await this.act('ler');
  }

  /** The player leaves the game: an own offer is withdrawn, and the opponent hears of it. */
  leave(): void {
    if (!this.open) return;
    this.close();
    void this.client.post(page.rematch, this.body('sair'), true);
  }

  private body(act: string): string {
    return rematchBody(`${this.seat.game}.txt`, this.seat.playerNumber === 0, act);
  }

  private async act(act: string): Promise<void> {
    if (this.acting) return;
    this.acting = true;
    const reply = await this.client.post(page.rematch, this.body(act));
    this.acting = false;
    if (!this.open) return;
    const state = reply.status === 200 ? readRematchReply(reply.body) : null;
    if (state) return this.take(state);
    if (act === 'ler') return;
    this.say(reply.status === 409 ? rematchRefusedWords(reply.refusal ?? '', this.seat.opponentName) : rematchWords.notSent);
  }

  private take(reply: { state: number; game: number }): void {
    if (reply.state === this.known) return;
    this.known = reply.state;
    const words = rematchStateWords(reply.state, this.seat.opponentName, this.seat.playerNumber === 1);
    if (words) this.say(words);
    if (reply.state === rematchState.made) {
      this.close();
      this.made({ ...this.seat, playerNumber: 1 - this.seat.playerNumber, game: reply.game,
        ownCode: this.seat.ownCode, opponentCode: this.seat.opponentCode, rejoining: false });
    } else if (reply.state === rematchState.opponentLeft) {
      this.close();
    }
    this.changed();
  }

  private close(): void {
    this.open = false;
    clearInterval(this.timer);
    this.timer = undefined;
  }
}
