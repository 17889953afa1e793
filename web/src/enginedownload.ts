// What the page shows and says while the engine of the games against the computer downloads.

/** The progress shown beside the board. */
export function downloadFace(fraction: number): string {
  return `Baixando o computador: ${Math.floor(fraction * 100)}%`;
}

/**
 * What is said when the download reaches `now` (0 to 1), or the engine is `ready`,
 * `lastSaid` being the fraction said last (null when nothing was said): the download under
 * way when first said, each quarter passed since, and the engine's arrival once anything
 * was said; otherwise nothing.
 */
export function downloadWords(lastSaid: number | null, now: number, ready: boolean): string | null {
  const quarter = (fraction: number) => Math.floor(fraction * 4);
  if (ready) return lastSaid === null ? null : 'O computador chegou.';
  if (lastSaid === null) return `${downloadFace(now)}. Você já pode jogar; o computador responde quando chegar.`;
  return quarter(now) > quarter(lastSaid) ? `${downloadFace(now)}.` : null;
}
