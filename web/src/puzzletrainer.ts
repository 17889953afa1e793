// Practice that adapts, without the page's elements: the puzzles of the file, the player's
// standing from the record, the chosen theme, the streak, and each finished puzzle's outcome
// kept. The page opens the puzzle it gives on its board. The streak follows the game window's
// rule (gamewindow/puzzlestreak.h): a little harder after each puzzle solved, over at the
// first wrong move, hint or solution, and no trace in the record; only the best is kept.
import { chooseNextPuzzle, chooseStreakPuzzle, puzzleId } from './puzzlechoice';
import type { PuzzleRecordStore, PuzzleStanding } from './puzzlerecord';
import { startingPuzzleRating } from './puzzlerecord';
import { playPuzzleLine, Puzzle, PuzzleLine, readPuzzleSet } from './puzzleset';
import { puzzleText, solvedCountWords, streakEndWords, themeWord } from './puzzlewords';

/** Said when the record's server does not answer; the practice goes on. */
export const recordUnreachableWords = 'O servidor dos exercícios não respondeu: seus resultados não estão sendo guardados agora.';

/** Where the best streak is kept: the browser's storage of this site (the tests' own in memory). */
export type StreakStorage = Pick<Storage, 'getItem' | 'setItem'>;

/** The name the best streak is kept under, the game window's setting's. */
export const bestStreakName = 'exercicios.sequencia';

/** What the trainer tells the page. */
export interface TrainerEvents {
  say(text: string): void;
  /** A puzzle to open on the board, its moves played. */
  open(puzzle: Puzzle, line: PuzzleLine): void;
  /** The standing changed (the rating shown). */
  standingChanged(standing: PuzzleStanding): void;
}

export class PuzzleTrainer {
  private puzzles: Puzzle[] = [];
  private themeChosen = '';
  /** The streak under way: the PuzzleIds of the puzzles given in it; null outside a streak. */
  private streak: Set<string> | null = null;
  private solvedInStreak = 0;
  /** The best streak kept when the one under way began. */
  private bestBefore = 0;
  /** Whether the puzzle on the board counts for the record: a streak's does not, even once the streak is over. */
  private rated = true;
  standing: PuzzleStanding = { rating: startingPuzzleRating, provisional: true, outcomes: new Map() };

  /** `pick(n)` draws a number below n (the page at random, tests as they choose). */
  constructor(private readonly store: PuzzleRecordStore, private readonly pick: (n: number) => number,
              private readonly events: TrainerEvents, private readonly storage: StreakStorage | null = null) {}

  /** The puzzles of a file's text; the first line refused is said with its reason, the others are used. */
  setPuzzles(text: string): void {
    const set = readPuzzleSet(text);
    this.puzzles = set.puzzles;
    if (set.errors.length > 0) this.events.say(puzzleText('Damaged', set.errors[0]));
  }

  /** The player's standing, asked of the record; said when it cannot be had. */
  async loadStanding(): Promise<void> {
    const standing = await this.store.load();
    if (!standing) return this.events.say(recordUnreachableWords);
    this.setStanding(standing);
  }

  get theme(): string {
    return this.themeChosen;
  }

  /** Only puzzles carrying this theme word from now on; empty for any. Said. */
  setTheme(theme: string): void {
    this.themeChosen = theme;
    this.events.say(puzzleText('ThemeChosen', theme === '' ? puzzleText('AnyTheme') : themeWord(theme)));
  }

  get inStreak(): boolean {
    return this.streak !== null;
  }

  /** The best streak kept; 0 when none is, or the storage cannot be read. */
  get bestStreak(): number {
    let kept: string | null = null;
    try {
      kept = this.storage?.getItem(bestStreakName) ?? null;
    } catch {
      // Storage turned off for this site: no best is known.
    }
    return kept !== null && /^\d+$/.test(kept) ? Number(kept) : 0;
  }

  /** Starts a new streak with an easy puzzle of the theme; a streak under way is ended first. */
  startStreak(): void {
    this.stopStreak();
    this.streak = new Set();
    this.solvedInStreak = 0;
    this.bestBefore = this.bestStreak;
    this.events.say(puzzleText('StreakStart'));
    this.nextInStreak();
  }

  /** Opens the next puzzle near the player's rating, ending a streak under way; says so when none is left. */
  next(): void {
    this.stopStreak();
    const chosen = chooseNextPuzzle(this.puzzles, this.standing.outcomes, this.standing.rating, this.themeChosen, this.pick);
    if (chosen === null) return this.events.say(puzzleText('NoPuzzle'));
    this.open(chosen, true);
  }

  /**
   * A rated puzzle's first outcome: kept in the record when it is news (a failed puzzle solved
   * later is marked solved; anything else tried again is practice). A streak's is not kept.
   */
  async finished(puzzle: Puzzle, solved: boolean): Promise<void> {
    if (!this.rated) return;
    const id = puzzleId(puzzle);
    const before = this.standing.outcomes.get(id);
    if (before === true || (before === false && !solved)) return;
    // Known at once, so that the next choice does not give it again while the record answers.
    this.standing.outcomes.set(id, solved);
    const standing = await this.store.keep(id, solved);
    if (!standing) return this.events.say(recordUnreachableWords);
    this.setStanding(standing);
  }

  /**
   * A puzzle's outcome as soon as it is known: in a streak, one solved is counted and the next,
   * harder one opens at once (the page says the texts of one turn together, so none cuts
   * another); one not solved ends the streak.
   */
  outcome(puzzle: Puzzle, solved: boolean): void {
    // Only the streak's own puzzle on the board moves it on.
    if (!this.streak || this.rated || !this.streak.has(puzzleId(puzzle))) return;
    if (!solved) return this.endStreak();
    this.solvedInStreak += 1;
    if (this.solvedInStreak > this.bestStreak) this.keepBest(this.solvedInStreak);
    this.events.say(puzzleText('StreakCount', solvedCountWords(this.solvedInStreak)));
    this.nextInStreak();
  }

  private nextInStreak(): void {
    const given = this.streak;
    if (!given) return;
    const chosen = chooseStreakPuzzle(this.puzzles, this.solvedInStreak, this.themeChosen, given, this.pick);
    if (chosen === null && this.solvedInStreak === 0) {
      // Nothing to play: no streak took place.
      this.streak = null;
      return this.events.say(puzzleText('NoPuzzle'));
    }
    if (chosen === null) {
      this.events.say(puzzleText('StreakNoMore'));
      return this.endStreak();
    }
    given.add(puzzleId(this.puzzles[chosen]));
    this.open(chosen, false);
  }

  private open(index: number, rated: boolean): void {
    this.rated = rated;
    const puzzle = this.puzzles[index];
    // The set holds only puzzles whose moves play.
    this.events.open(puzzle, playPuzzleLine(puzzle.fen, puzzle.moves) as PuzzleLine);
  }

  private stopStreak(): void {
    if (this.streak) this.endStreak();
  }

  private endStreak(): void {
    this.events.say(streakEndWords(this.solvedInStreak, this.bestBefore));
    this.streak = null;
  }

  private keepBest(count: number): void {
    try {
      this.storage?.setItem(bestStreakName, String(count));
    } catch {
      // A full storage, or one turned off: the best is only not kept.
    }
  }

  private setStanding(standing: PuzzleStanding): void {
    this.standing = standing;
    this.events.standingChanged(standing);
  }
}
