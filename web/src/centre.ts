// The centre in the page: who is on line, as a list whose items are buttons named by the
// person and the state of the invitation between the two; the presence ping keeps the list
// and the invitations current, as the desktop centre's does.
import { clipWords } from './movewords';
import { cancelBody, inviteBody, logoffBody, page, pingBody, startBody, startStep } from './requestbodies';
import type { Reply, ServerClient } from './serverclient';
import { invitationState, PresenceEntry, readPresenceReply } from './serverreplies';
import { TimeControl, timeControlWords } from './timecontrol';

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
}

/** A time control said after an invitation: nothing for a game without a clock. */
const controlSuffix = (control: TimeControl) => (control.baseSeconds > 0 ? `, ${timeControlWords(control)}` : '');

const pingMs = 15000;
/** While an own invitation waits for its answer the list is asked for more often. */
const waitingPingMs = 3000;
/** The most users listed, as the desktop centre's table. */
const mostUsers = 1001;

/** The words of an item: the name and the state of a game between the two. */
export function itemText(entry: PresenceEntry): string {
  if (entry.game === 0) return entry.name;
  if (entry.state === invitationState.waiting) return `${entry.name} Aguarde a confirmação.`;
  // The player hears the time control before accepting it.
  if (entry.state === invitationState.invited)
    return `${entry.name} Convite de jogo${controlSuffix(entry.control)}, para aceitar pressione enter.`;
  return entry.name;
}

export class Centre {
  private entries = new Map<number, PresenceEntry>();
  private items = new Map<number, HTMLLIElement>();
  private timer = 0;
  private pinging = false;
  private readonly started = new Set<number>();
  /** Whether a game is under way: no other game starts meanwhile. */
  playing = false;

  constructor(private readonly list: HTMLUListElement, private readonly client: ServerClient,
              private readonly account: Account, private readonly events: CentreEvents) {}

  private listed = false;

  /** Pings at once and from then on; resolves with the number of others on line after the first ping. */
  async start(): Promise<number> {
    await this.ping();
    return this.entries.size;
  }

  /** Stops pinging and tells the server the user left (also from a closing tab). */
  logoff(closing = false): void {
    window.clearTimeout(this.timer);
    this.timer = -1;
    void this.client.post(page.presence, logoffBody(this.account.code), closing);
    this.list.replaceChildren();
  }

  /** One ping; the next follows its end. */
  async ping(): Promise<void> {
    if (this.pinging || this.timer === -1) return;
    this.pinging = true;
    window.clearTimeout(this.timer);
    const reply = await this.client.post(page.presence, pingBody(this.account.code));
    this.pinging = false;
    if (this.timer === -1) return;
    if (reply.sessionRefused) {
      this.endSession();
      return;
    }
    const users = reply.status === 200 ? readPresenceReply(reply.body, this.account.code) : null;
    if (users) this.show(users.slice(0, mostUsers));
    const waiting = [...this.entries.values()].some((e) => e.game !== 0 && e.state === invitationState.waiting);
    this.timer = window.setTimeout(() => void this.ping(), waiting ? waitingPingMs : pingMs);
  }

  private show(users: PresenceEntry[]): void {
    const fresh = new Map(users.map((u) => [u.code, u]));
    for (const [code, item] of this.items)
      if (!fresh.has(code)) {
        item.remove();
        this.items.delete(code);
        // During a game the list's comings and goings would cut a move in the one live region.
        if (!this.playing) this.events.say(`${this.entries.get(code)?.name ?? ''} saiu.`, 'tchau.wav');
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
      const text = itemText(user);
      const button = item.querySelector('button.usuario') as HTMLButtonElement;
      if (button.textContent !== text) {
        button.textContent = text;
        if (user.game !== 0 && user.state === invitationState.invited)
          this.events.say(`${clipWords('convite.wav')} de ${user.name}${controlSuffix(user.control)}.`, 'convite.wav');
      }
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

  private makeItem(code: number): HTMLLIElement {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'usuario';
    button.addEventListener('click', () => void this.choose(code));
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.className = 'cancelar';
    cancel.addEventListener('click', () => void this.cancel(code));
    item.append(button, ' ', cancel);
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
    if (entry.game === 0) {
      const control = this.events.inviteControl();
      const reply = await this.client.post(page.games, inviteBody(this.account.code, entry.code, control));
      if (this.refused(reply)) return;
      this.events.say(`${clipWords('convite2.wav')} para ${entry.name}${controlSuffix(control)}.`, 'convite2.wav');
      void this.ping();
    } else if (entry.state === invitationState.invited && !this.started.has(entry.game)) {
      this.started.add(entry.game);
      const reply = await this.client.post(page.games, startBody(entry.game, startStep.accepted, entry.control));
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
