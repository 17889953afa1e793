// "Classificação" in the page: a speed class's ranking, a page at a time, best first, each
// player in words; the class is chosen in a list, and the player's own place is said when it
// is on the page.
import { rankingBody, rankingPage, RankingPage, readRankingPage } from './archivelines';
import { rankedWords, rankingHeaderWords, SpeedClass, speedClasses, speedClassName } from './ratingwords';
import type { Reply, ServerClient } from './serverclient';

/** What the ranking tells the page. */
export interface RankingEvents {
  say(text: string): void;
  /** The server no longer knows the session. */
  sessionEnded(): void;
}

/** The elements of the view. */
export interface RankingView {
  speed: HTMLSelectElement;
  summary: HTMLElement;
  list: HTMLUListElement;
  previous: HTMLButtonElement;
  next: HTMLButtonElement;
}

/** Why a ranking page was not read. */
function refusalWords(status: number): string {
  if (status === 404) return 'O servidor não tem essa página da classificação.';
  return 'O servidor não respondeu. Tente de novo em instantes.';
}

export class Ranking {
  private shown: RankingPage | null = null;
  /** A page being read: another press is told to wait rather than asking twice. */
  private busy = false;

  constructor(private readonly doc: Document, private readonly view: RankingView, private readonly client: ServerClient,
              private readonly player: number, private readonly events: RankingEvents) {
    view.speed.replaceChildren(...speedClasses.map((speed) =>
      Object.assign(doc.createElement('option'), { value: speed, textContent: speedClassName(speed) })));
    view.speed.addEventListener('change', () => void this.load(1));
    view.previous.addEventListener('click', () => void this.load((this.shown?.header.page ?? 1) - 1));
    view.next.addEventListener('click', () => void this.load((this.shown?.header.page ?? 1) + 1));
  }

  /** The class shown; chosen before the view opens, as the class of the invitation being made. */
  choose(speed: SpeedClass): void {
    this.view.speed.value = speed;
  }

  /** Reads page `page` (from 1) of the chosen class, shows it and says it; false, the reason said, when it was not read. */
  async load(page = 1): Promise<boolean> {
    if (this.busy) {
      this.events.say('Aguarde a resposta do servidor.');
      return false;
    }
    const speed = this.view.speed.value as SpeedClass;
    this.busy = true;
    const reply: Reply = await this.client.post(rankingPage, rankingBody(speed, page)).finally(() => (this.busy = false));
    if (reply.status !== 200) {
      if (reply.sessionRefused) this.events.sessionEnded();
      else this.events.say(refusalWords(reply.status));
      return false;
    }
    const read = readRankingPage(reply.body);
    if (!read) {
      this.events.say('A resposta do servidor não é uma classificação.');
      return false;
    }
    this.shown = read;
    const { total, pages } = read.header;
    const heading = rankingHeaderWords(speed, total, read.header.page, pages);
    this.view.summary.textContent = `${heading}.`;
    const own = read.players.find((ranked) => ranked.code === this.player);
    this.view.list.replaceChildren(...read.players.map((ranked) => Object.assign(this.doc.createElement('li'), {
      textContent: ranked === own ? `${rankedWords(ranked)}, você` : rankedWords(ranked),
    })));
    this.view.previous.hidden = read.header.page <= 1;
    this.view.next.hidden = read.header.page >= pages;
    this.events.say(own ? `${heading}. Você: ${rankedWords(own)}` : heading);
    return true;
  }
}
