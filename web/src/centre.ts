// The centre in the page: who is on line, as a list whose items are buttons named by the
// person and the state of the invitation between the two; the presence ping keeps the list
// and the invitations current, as the desktop centre's does. The server holds each ping
// until an invitation to or from the player changes, so that one reaches the player as it
// is made; a server that refuses held pings is pinged as the desktop centre pings it.
import { askingPing } from './challenges';
import type { ChallengeDesk } from './challengedesk';
import {
  allLiveGamesBody, ListedGame, listedGameWords, LiveGame, liveGameItemWords, liveGamesBody, liveGamesPage,
  readListedGames, readLiveGames,
} from './livegames';
import { clipWords } from './movewords';
import type { WatchedGame } from './watchgame';
import { cancelBody, inviteBody, logoffBody, page, pingBody, startBody, startStep } from './requestbodies';
import type { Reply, ServerClient } from './serverclient';
import { invitationState, PresenceEntry, readPresenceReply } from './serverreplies';
import { presenceRatingWords, SpeedClass } from './ratingwords';
import { noClock, readTimeControl, TimeControl, timeControlWords } from './timecontrol';
import { heldTimeoutMs, longestWaitSeconds, waitRefused, WaitPacing } from './waitingread';

/** The logged-in user. */
export interface Account {
  code: number;
  name: string;
}

/** What the centre tells the page. */
export interface CentreEvents {
  /** Says a text; `clips` are the desktop centre's clips for it (a name has none). */
  say(text: string, clips?: string): void;
  /** Both players agreed: the game starts with this player number (0 inviting, 1 invited). */
  startGame(entry: PresenceEntry, playerNumber: number): void;
  /** The server ended the session. */
  sessionEnded(): void;
  /** The time control the player chose for the next invitation. */
  inviteControl(): TimeControl;
  /** Whether the player's next invitation is for a rated game (with a clock only). */
  inviteRated(): boolean;
  /** The speed class of the invitation being made, whose ratings the list shows; null without a clock. */
  ratingClass(): SpeedClass | null;
  /** Whether the player's next invitation is to a private game, which only its players find among the games being played. */
  invitePrivate(): boolean;
  /** The player goes back into a game being played. */
  rejoinGame(game: LiveGame): void;
  /** The player watches, read only, a game two others play. */
  watchGame(game: WatchedGame): void;
}

/** A time control said after an invitation, and whether it is rated: nothing for a game without a clock. */
const controlSuffix = (control: TimeControl, rated: boolean) =>
  (control.baseSeconds > 0 ? `, ${timeControlWords(control)}${rated ? ', valendo rating' : ''}` : '');

const pingMs = 15000;
/** A server that holds no pings is asked for the list more often while an own invitation waits for its answer. */
const waitingPingMs = 3000;
/** The most users listed, as the desktop centre's table. */
const mostUsers = 1001;

/** The words of an item: the name and the state of a game between the two. */
export function itemText(entry: PresenceEntry): string {
  if (entry.game === 0) return entry.name;
  if (entry.state === invitationState.waiting) return `${entry.name} Aguarde a confirmação.`;
  // The player hears the time control before accepting it.
  if (entry.state === invitationState.invited)
    return `${entry.name} Convite de jogo${controlSuffix(entry.control, entry.rated)}, para aceitar pressione enter.`;
  return entry.name;
}

export class Centre {
  private entries = new Map<number, PresenceEntry>();
  private items = new Map<number, HTMLLIElement>();
  private timer = 0;
  private pinging = false;
  /** The wait each ping asks for; 0 once the server refused one. */
  private waitSeconds = longestWaitSeconds;
  /** Cuts the held ping under way, when one is. */
  private heldPing: AbortController | null = null;
  private readonly pacing = new WaitPacing();
  /** The last list the server gave, as it gave it. */
  private lastList = '';
  private readonly started = new Set<number>();
  /** Whether a game is under way: no other game starts meanwhile. */
  playing = false;
  /** The player's games being played, as the server last listed them. */
  private liveGames: LiveGame[] = [];
  /** The open challenges, which every ping asks for; none to ask for none. */
  challenges: ChallengeDesk | null = null;

  /** The player's games being played, as the server last listed them. */
  get games(): readonly LiveGame[] {
    return this.liveGames;
  }

  /** `gamesList` holds a button for each of the player's games being played; `gamesSection` is shown when there is one. */
  constructor(private readonly list: HTMLUListElement, private readonly client: ServerClient,
              private readonly account: Account, private readonly events: CentreEvents,
              private readonly gamesList: HTMLUListElement, private readonly gamesSection: HTMLElement) {}

  private listed = false;

  /** Pings at once and from then on; resolves with the number of others on line after the first ping. */
  async start(): Promise<number> {
    await this.loadLiveGames();
    await this.ping();
    return this.entries.size;
  }

  /**
   * The player's games being played, asked of the server again, and "Partidas em andamento",
   * every game the player may find (the player's own first), shown; the player's games as read.
   */
  async loadLiveGames(): Promise<LiveGame[]> {
    const [own, all] = await Promise.all([
      this.client.post(liveGamesPage, liveGamesBody(this.account.code)),
      this.client.post(liveGamesPage, allLiveGamesBody(this.account.code)),
    ]);
    if (own.status !== 200 || all.status !== 200) return this.liveGames;
    this.liveGames = readLiveGames(own.body);
    const listed = readListedGames(all.body);
    this.gamesList.replaceChildren(...listed.map((game) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = listedGameWords(game);
      button.addEventListener('click', () => (game.own === null ? this.watch(game) : this.rejoin(ownLiveGame(game))));
      item.append(button);
      return item;
    }));
    this.gamesSection.hidden = listed.length === 0;
    for (const [code, entry] of this.entries) this.label(code, entry);
    return this.liveGames;
  }

  /** Opens another's game to follow it. */
  private watch(game: ListedGame): void {
    this.events.watchGame({ game: game.number, whiteName: game.white.name, blackName: game.black.name });
  }

  /** Goes back into a game being played, unless another is under way. */
  private rejoin(game: LiveGame): void {
    if (this.playing) {
      this.events.say('Termine a partida em andamento antes de outra.');
      return;
    }
    this.events.rejoinGame(game);
  }

  /** Stops pinging and tells the server the user left (also from a closing tab). */
  logoff(closing = false): void {
    window.clearTimeout(this.timer);
    this.timer = -1;
    this.heldPing?.abort();
    void this.client.post(page.presence, logoffBody(this.account.code), closing);
    this.list.replaceChildren();
  }

  /**
   * One ping; the next follows its end. The first is answered at once; the next ones are held
   * by the server until there is news. A ping asked for while one is held cuts it: the list
   * is asked for again at once.
   */
  async ping(): Promise<void> {
    if (this.pinging) this.heldPing?.abort();
    if (this.pinging || this.timer === -1) return;
    this.pinging = true;
    window.clearTimeout(this.timer);
    const wait = this.listed ? this.waitSeconds : 0;
    const cut = new AbortController();
    const started = Date.now();
    if (wait > 0) this.heldPing = cut;
    const speed = this.events.ratingClass();
    const body = pingBody(this.account.code, wait, speed ?? '');
    const reply = await this.client.post(page.presence, this.challenges ? askingPing(body) : body, false,
      wait > 0 ? { signal: cut.signal, timeoutMs: heldTimeoutMs(wait) } : {});
    this.heldPing = null;
    this.pinging = false;
    if (this.timer === -1) return;
    if (reply.sessionRefused) {
      this.endSession();
      return;
    }
    if (wait > 0 && waitRefused(reply.status)) this.waitSeconds = 0;
    const users = reply.status === 200 ? readPresenceReply(reply.body, this.account.code) : null;
    if (users) this.show(users.slice(0, mostUsers), speed);
    if (users) this.challenges?.pinged(reply.body, this.playing);
    // A held ping answered early with the same list (another tab of the player took its
    // place) is paced; one that brought a change is not.
    const changed = users !== null && reply.body !== this.lastList;
    if (users) this.lastList = reply.body;
    const answered = cut.signal.aborted ||
      (users !== null && (wait === 0 || changed || WaitPacing.heldLong(started, wait)));
    this.timer = window.setTimeout(() => void this.ping(), this.nextPingMs(answered));
  }

  /** The pause before the next ping: none after a held one, unless held ones fail. */
  private nextPingMs(answered: boolean): number {
    if (this.waitSeconds > 0) return answered ? this.pacing.answered() : this.pacing.missed();
    const waiting = [...this.entries.values()].some((e) => e.game !== 0 && e.state === invitationState.waiting);
    return waiting ? waitingPingMs : pingMs;
  }

  /** The list as the ping read it; `speed` is the class whose ratings it asked for. */
  private show(users: PresenceEntry[], speed: SpeedClass | null): void {
    const fresh = new Map(users.map((u) => [u.code, u]));
    for (const [code, item] of this.items)
      if (!fresh.has(code)) {
        item.remove();
        this.items.delete(code);
        // During a game the list's comings and goings would cut a move in the one live region;
        // the game pages say when the opponent left the game and came back.
        const name = this.entries.get(code)?.name ?? '';
        if (!this.playing) this.events.say(`${name} saiu.`, 'tchau.wav');
      }
    for (const user of users) {
      const before = this.entries.get(user.code);
      let item = this.items.get(user.code);
      if (!item) {
        item = this.makeItem(user.code);
        this.list.append(item);
        this.items.set(user.code, item);
        // The first list is counted in the greeting, not said name by name.
        if (this.listed && !this.playing) this.events.say(`${user.name} entrou.`, 'ola.wav');
      }
      if (this.label(user.code, user) && user.game !== 0 && user.state === invitationState.invited)
        this.events.say(`${clipWords('convite.wav')} de ${user.name}${controlSuffix(user.control, user.rated)}.`, 'convite.wav');
      // The rating is the name's description: said with the name when the player comes to it,
      // never on a ping.
      const rating = item.querySelector('span.rating') as HTMLSpanElement;
      const ratingWords = speed ? presenceRatingWords(speed, user.rating) : '';
      if (rating.textContent !== ratingWords) rating.textContent = ratingWords;
      (item.querySelector('button.cancelar') as HTMLButtonElement).hidden = user.game === 0;
      (item.querySelector('button.cancelar') as HTMLButtonElement).textContent = `Cancelar convite com ${user.name}`;
      if (user.game !== 0 && user.state === invitationState.accepted && !this.playing && !this.started.has(user.game) &&
          before?.state !== invitationState.accepted) {
        this.started.add(user.game);
        void this.client.post(page.games, startBody(user.game, startStep.windowStarted));
        this.events.startGame(user, 0);
      }
    }
    this.entries = fresh;
    this.listed = true;
  }

  /** Names a user's item: the invitation's state, or the game being played with the user; true when its words changed. */
  private label(code: number, entry: PresenceEntry): boolean {
    const button = this.items.get(code)?.querySelector('button.usuario') as HTMLButtonElement | null;
    if (!button) return false;
    const live = entry.game === 0 && this.liveGames.some((game) => game.opponentCode === code);
    const text = live ? liveGameItemWords(entry.name) : itemText(entry);
    if (button.textContent === text) return false;
    button.textContent = text;
    return true;
  }

  private makeItem(code: number): HTMLLIElement {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'usuario';
    button.addEventListener('click', () => void this.choose(code));
    const rating = document.createElement('span');
    rating.className = 'rating';
    rating.id = `rating-usuario-${code}`;
    button.setAttribute('aria-describedby', rating.id);
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.className = 'cancelar';
    cancel.addEventListener('click', () => void this.cancel(code));
    item.append(button, ' ', rating, ' ', cancel);
    return item;
  }

  /** Enter on a name: invite, accept, or nothing while the invitation waits. */
  private async choose(code: number): Promise<void> {
    const entry = this.entries.get(code);
    if (!entry) return;
    if (this.playing) {
      this.events.say('Termine a partida em andamento antes de outra.');
      return;
    }
    // Enter on the opponent of a game being played goes back into it, rather than inviting.
    const live = this.liveGames.find((game) => game.opponentCode === code);
    if (entry.game === 0 && live) {
      this.events.rejoinGame(live);
    } else if (entry.game === 0) {
      const control = this.events.inviteControl();
      const rated = control.baseSeconds > 0 && this.events.inviteRated();
      const reply = await this.client.post(page.games, inviteBody(this.account.code, entry.code, control, rated, this.events.invitePrivate()));
      if (this.refused(reply)) return;
      this.events.say(`${clipWords('convite2.wav')} para ${entry.name}${controlSuffix(control, rated)}.`, 'convite2.wav');
      void this.ping();
    } else if (entry.state === invitationState.invited && !this.started.has(entry.game)) {
      this.started.add(entry.game);
      const reply = await this.client.post(page.games, startBody(entry.game, startStep.accepted, entry.control, entry.rated));
      if (this.refused(reply)) {
        this.started.delete(entry.game);
        return;
      }
      this.events.startGame(entry, 1);
    } else if (entry.state === invitationState.waiting) {
      this.events.say(`Aguarde a confirmação de ${entry.name}.`);
    }
  }

  /** Whether the server refused an invitation or its acceptance; says so, or ends a refused session. */
  private refused(reply: Reply): boolean {
    if (reply.status === 200) return false;
    if (reply.sessionRefused) this.endSession();
    else this.events.say('O servidor não aceitou o convite.');
    return true;
  }

  /** Stops pinging, once: the server no longer knows the session. */
  private endSession(): void {
    if (this.timer === -1) return;
    this.timer = -1;
    this.events.sessionEnded();
  }

  private async cancel(code: number): Promise<void> {
    const entry = this.entries.get(code);
    if (!entry || entry.game === 0) return;
    await this.client.post(page.games, cancelBody(entry.game));
    this.events.say(`Convite com ${entry.name} cancelado.`);
    void this.ping();
  }
}

/** The player's own listed game as the page goes back into it. */
function ownLiveGame(game: ListedGame): LiveGame {
  const white = game.own === 0;
  const opponent = white ? game.black : game.white;
  return {
    game: game.number, playerNumber: white ? 0 : 1, opponentCode: opponent.code, opponentName: opponent.name,
    control: readTimeControl(game.control) ?? noClock,
  };
}
