// The live region every move, ending and answer is said through, once each.

export class Announcer {
  private pending: string[] = [];

  constructor(private readonly region: HTMLElement) {}

  /**
   * Says `text`. Texts said within one turn of the page's event loop (a move and the ending
   * it makes, a list's changes) are joined and said together, so that none cuts another.
   * The same text twice in a row is said again: the region is emptied first.
   */
  say(text: string): void {
    if (this.pending.push(text) > 1) return;
    setTimeout(() => {
      // Each text ends a sentence, so that a screen reader pauses between them.
      const joined = this.pending.map((t) => (/[.!?]$/.test(t) ? t : `${t}.`)).join(' ');
      this.pending = [];
      if (this.region.textContent === joined) this.region.textContent = '';
      this.region.textContent = joined;
    }, 0);
  }
}
