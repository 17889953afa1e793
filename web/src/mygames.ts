// "Minhas partidas" in the page: the player's finished games, newest first, a page at a time,
// each a button named by the game in the desktop centre's words; Enter opens it for a replay
// on the board, and its PGN, or all of them, can be downloaded. The first page is said with
// the player's ratings, as the desktop centre says it.
import {
  ArchivedGame, codeBody, gamePgnPage, historyBody, historyPage, historyPgnPage, HistoryPage, ratingsPage, readClassRatings,
  readHistoryPage,
} from './archivelines';
import { downloadPgn } from './download';
import { archiveFailureWords, gameWords, headerWords, ratingsWords } from './historywords';
import type { Reply, ServerClient } from './serverclient';

/** What "Minhas partidas" tells the page. */
export interface MyGamesEvents {
  say(text: string): void;
  /** The game's record arrived: the page puts it on the board to be gone through. */
  replay(game: ArchivedGame, pgn: string, summary: string): void;
  /** The server no longer knows the session. */
  sessionEnded(): void;
}

/** The elements of the view. */
export interface MyGamesView {
  /** Focusable: it takes the focus when there is no game. */
  heading: HTMLElement;
  summary: HTMLElement;
  list: HTMLUListElement;
  previous: HTMLButtonElement;
  next: HTMLButtonElement;
}

export class MyGames {
  private shown: HistoryPage | null = null;
  /** The game whose replay was opened last, to come back to its item. */
  private opened = 0;
  /** A request under way: a second press is told to wait for it rather than asking twice. */
  private busy = false;

  constructor(private readonly doc: Document, private readonly view: MyGamesView, private readonly client: ServerClient,
              private readonly player: number, private readonly events: MyGamesEvents) {
    view.previous.addEventListener('click', () => void this.load(this.page - 1));
    view.next.addEventListener('click', () => void this.load(this.page + 1));
  }

  private get page(): number {
    return this.shown?.header.page ?? 1;
  }

  /**
   * Reads page `page` (from 1), shows it and says it; when the view is on the screen the focus
   * goes to its first game. False, the reason said, when it was not read.
   */
  async load(page = 1): Promise<boolean> {
    const reply = await this.ask(historyPage, historyBody(this.player, page));
    if (!reply) return false;
    const read = readHistoryPage(reply.body);
    if (!read) {
      this.events.say('A resposta do servidor não é uma lista de partidas.');
      return false;
    }
    let summary = headerWords(read.header);
    // The ratings come with the first page; a page of them that fails leaves them out.
    if (read.header.page === 1) {
      const ratings = await this.client.post(ratingsPage, codeBody(this.player));
      if (ratings.status === 200) summary += `. ${ratingsWords(readClassRatings(ratings.body))}`;
    }
    this.shown = read;
    this.view.summary.textContent = `${summary}.`;
    this.view.list.replaceChildren(...read.games.map((game) => this.item(game)));
    this.view.previous.hidden = read.header.page <= 1;
    this.view.next.hidden = read.header.page >= read.header.pages;
    this.events.say(summary);
    if (!this.view.list.closest('[hidden]')) this.focusItem(read.games[0]?.number ?? 0);
    return true;
  }

  /** Gives the focus to the game last opened (after its replay), else the first, else the view's heading. */
  focusOpened(): void {
    this.focusItem(this.opened);
  }

  /** Every finished game of the player as one PGN file. */
  async downloadAll(): Promise<void> {
    const reply = await this.ask(historyPgnPage, codeBody(this.player));
    if (reply) this.events.say(`Suas partidas foram baixadas ${downloadPgn(this.doc, 'minhas-partidas.pgn', reply.body)}`);
  }

  private item(game: ArchivedGame): HTMLLIElement {
    const words = gameWords(game, this.player);
    const item = this.doc.createElement('li');
    item.dataset.partida = String(game.number);
    const open = Object.assign(this.doc.createElement('button'), { type: 'button', textContent: words, className: 'partida' });
    open.addEventListener('click', () => void this.open(game, words));
    const save = Object.assign(this.doc.createElement('button'), { type: 'button', textContent: 'Baixar PGN' });
    // Every item has one: its name says which game it saves.
    save.setAttribute('aria-label', `Baixar PGN: ${words}`);
    save.addEventListener('click', () => void this.download(game));
    item.append(open, ' ', save);
    return item;
  }

  private focusItem(number: number): void {
    const items = [...this.view.list.querySelectorAll<HTMLButtonElement>('button.partida')];
    const item = items.find((button) => button.closest('li')?.dataset.partida === String(number)) ?? items[0];
    (item ?? this.view.heading).focus();
  }

  private async open(game: ArchivedGame, words: string): Promise<void> {
    const reply = await this.ask(gamePgnPage, codeBody(game.number));
    if (!reply) return;
    this.opened = game.number;
    this.events.replay(game, reply.body, words);
  }

  private async download(game: ArchivedGame): Promise<void> {
    const reply = await this.ask(gamePgnPage, codeBody(game.number));
    if (reply) this.events.say(`Partida baixada ${downloadPgn(this.doc, `partida-${game.number}.pgn`, reply.body)}`);
  }

  /** One archive page; null, with the reason said, when it was refused or did not come. */
  private async ask(path: string, body: string): Promise<Reply | null> {
    if (this.busy) {
      this.events.say('Aguarde a resposta do servidor.');
      return null;
    }
    this.busy = true;
    const reply = await this.client.post(path, body).finally(() => (this.busy = false));
    if (reply.status === 200) return reply;
    if (reply.sessionRefused) this.events.sessionEnded();
    else this.events.say(archiveFailureWords(reply.status));
    return null;
  }
}
