// The centre's open challenges in the page, without the page itself: what each ping lists,
// said once when it appears; posting, withdrawing and accepting; and the game the player's
// own challenge became, started once, as an accepted invitation starts.
import {
  acceptChallengeBody, ChallengeLine, challengeRefusalWords, challengesPage, challengeStartedBody, challengeWords,
  postChallengeBody, readChallengeLine, readChallenges, withdrawChallengeBody,
} from './challenges';
import type { Reply } from './serverclient';
import type { TimeControl } from './timecontrol';

/** What the desk needs of the page. */
export interface ChallengeEvents {
  say(text: string): void;
  /** A challenge became a game: it starts with this side (0 white, 1 black). */
  startGame(challenge: ChallengeLine): void;
  /** Shows the others' open challenges, each with its words, and whether the player's own is open. */
  show(challenges: readonly { id: number; words: string }[], ownOpen: boolean): void;
  /** The server no longer knows the session. */
  sessionEnded(): void;
  /** The list is asked for again at once. */
  refresh(): void;
}

interface Poster {
  post(path: string, body: string): Promise<Reply>;
}

export class ChallengeDesk {
  private open: ChallengeLine[] = [];
  private readonly heard = new Set<number>();
  private readonly started = new Set<number>();
  private accepting = false;
  /** Whether the player's own challenge is open. */
  ownOpen = false;

  constructor(private readonly client: Poster, private readonly code: number, private readonly events: ChallengeEvents) {}

  /** The challenges of a ping's reply; `quiet` during a game, when only the player's own game is news. */
  pinged(reply: string, quiet: boolean): void {
    const lines = readChallenges(reply);
    this.open = lines.filter((line) => line.game === 0 && line.opponent !== this.code);
    this.ownOpen = lines.some((line) => line.game === 0 && line.opponent === this.code);
    const fresh = this.open.filter((line) => !this.heard.has(line.id));
    for (const line of this.open) this.heard.add(line.id);
    if (fresh.length > 0 && !quiet) this.events.say(fresh.map((line) => `${challengeWords(line)}.`).join(' '));
    this.events.show(this.open.map((line) => ({ id: line.id, words: challengeWords(line) })), this.ownOpen);
    // Told once: a ping already on its way may still show the line, and it starts nothing.
    for (const taken of lines.filter((line) => line.game !== 0 && !this.started.has(line.game))) {
      this.started.add(taken.game);
      this.events.say(`${taken.name} aceitou o seu desafio.`);
      this.events.startGame(taken);
      void this.client.post(challengesPage, challengeStartedBody(this.code, taken.id));
    }
  }

  /** "Novo desafio". */
  async post(control: TimeControl, rated: boolean): Promise<void> {
    if (!await this.send(postChallengeBody(this.code, control, rated))) return;
    this.ownOpen = true;
    this.events.say(`Desafio lançado. ${challengeWords({ name: 'Você', control, rated: rated && control.baseSeconds > 0 })}.`);
    this.events.refresh();
  }

  /** "Retirar desafio". */
  async withdraw(): Promise<void> {
    if (!await this.send(withdrawChallengeBody(this.code))) return;
    this.ownOpen = false;
    this.events.say('Desafio retirado.');
    this.events.refresh();
  }

  /** Enter on a challenge: its game starts with the side the server drew, or the player hears why not. */
  async accept(id: number): Promise<void> {
    if (this.accepting || !this.open.some((line) => line.id === id)) return;
    this.accepting = true;
    const reply = await this.send(acceptChallengeBody(this.code, id)).finally(() => (this.accepting = false));
    const game = reply ? readChallengeLine(reply.body) : null;
    if (reply && (!game || game.game === 0)) this.events.say(challengeRefusalWords(''));
    if (!game || game.game === 0) {
      this.events.refresh();
      return;
    }
    this.started.add(game.game);
    this.events.startGame(game);
  }

  /** Posts to the challenge page; the reply, or null after saying why not. */
  private async send(body: string): Promise<Reply | null> {
    const reply = await this.client.post(challengesPage, body);
    if (reply.sessionRefused) {
      this.events.sessionEnded();
      return null;
    }
    if (reply.status !== 200) {
      this.events.say(challengeRefusalWords(reply.refusal ?? ''));
      return null;
    }
    return reply;
  }
}
