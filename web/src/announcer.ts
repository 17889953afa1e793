// The live region every move, ending and answer is said through, once each.

/** How long the region stays empty before the same text is said again. */
const repeatDelayMs = 50;

export class Announcer {
  private pending: string[] = [];
  /** Counts the texts set, so that a repeat waiting to come back yields to a newer text. */
  private turns = 0;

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
      const turn = ++this.turns;
      if (this.region.textContent !== joined) {
        this.region.textContent = joined;
        return;
      }
      // Emptied and filled in one task, the region looks unchanged to NVDA and JAWS: the text
      // comes back a moment later. A newer text meanwhile takes the region instead.
      this.region.textContent = '';
      setTimeout(() => {
        if (turn === this.turns) this.region.textContent = joined;
      }, repeatDelayMs);
    }, 0);
  }
}
