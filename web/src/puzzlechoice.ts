// Which puzzle comes next: the programs' choice (gamewindow/puzzlerating.h) near the player's
// rating, and a streak's, a little harder after each one solved (gamewindow/puzzlestreak.h).
// tests/data/puzzle-cases.json pins both to the programs' answers.
import type { Puzzle } from './puzzleset';

/** How many of the nearest puzzles the next one is drawn from, so that one rating does not always give one puzzle. */
export const nearest = 5;

/**
 * A puzzle's lasting name in the player's record: the FNV-1a digest of its position and moves,
 * each followed by ';', as 8 hexadecimal digits; the programs name it the same.
 */
export function puzzleId(puzzle: Puzzle): string {
  let hash = 2166136261;
  const add = (text: string) => {
    for (const byte of new TextEncoder().encode(`${text};`)) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  };
  add(puzzle.fen);
  for (const move of puzzle.moves) add(move);
  return hash.toString(16).padStart(8, '0');
}

const carries = (puzzle: Puzzle, theme: string) => theme === '' || puzzle.themes.includes(theme);

/**
 * The index of the next puzzle: one carrying `theme` (any when empty) that `outcomes` does not
 * hold, the nearest to `rating` in difficulty first; `pick(n)` chooses among the `nearest`
 * nearest (a number below n). When every such puzzle was tried, the failed ones come back.
 * Null when no puzzle carries the theme or all were solved.
 */
export function chooseNextPuzzle(puzzles: readonly Puzzle[], outcomes: ReadonlyMap<string, boolean>, rating: number,
                                 theme: string, pick: (n: number) => number): number | null {
  const fresh: number[] = [];
  const failed: number[] = [];
  puzzles.forEach((puzzle, index) => {
    if (!carries(puzzle, theme)) return;
    const outcome = outcomes.get(puzzleId(puzzle));
    if (outcome === undefined) fresh.push(index);
    else if (!outcome) failed.push(index);
  });
  const choices = fresh.length > 0 ? fresh : failed;
  if (choices.length === 0) return null;
  const distance = (index: number) => Math.abs(puzzles[index].difficulty - rating);
  // Array.prototype.sort is stable: equally near puzzles keep the file's order.
  choices.sort((a, b) => distance(a) - distance(b));
  const count = Math.min(nearest, choices.length);
  return choices[Math.min(Math.max(pick(count), 0), count - 1)];
}

/** The difficulty a streak's first puzzle is chosen near, and how much harder each next one is. */
export const streakFirstDifficulty = 400;
export const streakDifficultyStep = 100;

/**
 * A streak's next puzzle after `solved` puzzles solved in it: chooseNextPuzzle's choice for a
 * player rated streakFirstDifficulty + solved × streakDifficultyStep, among the puzzles carrying
 * `theme` that are not in `given` (the PuzzleIds of those given in this streak: none comes
 * twice). The player's record plays no part. Null when none is left.
 */
export function chooseStreakPuzzle(puzzles: readonly Puzzle[], solved: number, theme: string,
                                   given: ReadonlySet<string>, pick: (n: number) => number): number | null {
  // The given puzzles count as solved, so that chooseNextPuzzle never brings them back.
  const outcomes = new Map([...given].map((id) => [id, true]));
  return chooseNextPuzzle(puzzles, outcomes, streakFirstDifficulty + solved * streakDifficultyStep, theme, pick);
}
