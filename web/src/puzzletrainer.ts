// Practice that adapts, without the page's elements: the puzzles of the file, the player's
// standing from the record, the chosen theme, the streak, and each finished puzzle's outcome
// kept. The page opens the puzzle it gives on its board.
import { chooseNextPuzzle, chooseStreakPuzzle, puzzleId } from './puzzlechoice';
import type { PuzzleRecordStore, PuzzleStanding } from './puzzlerecord';
import { startingPuzzleRating } from './puzzlerecord';
import { playPuzzleLine, Puzzle, PuzzleLine, readPuzzleSet } from './puzzleset';
import { puzzleText, solvedCountWords, themeWord } from './puzzlewords';

/** Said when the record's server does not answer; the practice goes on. */
export const recordUnreachableWords = 'O servidor dos exercícios não respondeu: seus resultados não estão sendo guardados agora.';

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
  /** The streak under way: the puzzles given in it, by index; null outside a streak. */
  private streak: number[] | null = null;
  private solvedInStreak = 0;
  standing: PuzzleStanding = { rating: startingPuzzleRating, provisional: true, outcomes: new Map() };

  /** `pick(n)` draws a number below n (the page at random, tests as they choose). */
  constructor(private readonly store: PuzzleRecordStore, private readonly pick: (n: number) => number,
              private readonly events: TrainerEvents) {}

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

  /** Starts a streak from the easiest puzzle of the theme. */
  startStreak(): void {
    this.streak = [];
    this.solvedInStreak = 0;
    this.events.say(puzzleText('StreakStart'));
    this.next(false);
  }

  /**
   * Opens the next puzzle: the streak's, else one near the player's rating; says so when none
   * is left. A streak puzzle left unfinished (`leavingUnfinished`) ends the streak.
   */
  next(leavingUnfinished: boolean): void {
    if (this.streak && leavingUnfinished) this.endStreak();
    const chosen = this.streak
      ? chooseStreakPuzzle(this.puzzles, this.streak, this.themeChosen)
      : chooseNextPuzzle(this.puzzles, this.standing.outcomes, this.standing.rating, this.themeChosen, this.pick);
    if (chosen === null) {
      if (this.streak) {
        this.events.say(puzzleText('StreakNoMore'));
        this.endStreak();
      }
      else this.events.say(puzzleText('NoPuzzle'));
      return;
    }
    this.streak?.push(chosen);
    const puzzle = this.puzzles[chosen];
    // The set holds only puzzles whose moves play.
    this.events.open(puzzle, playPuzzleLine(puzzle.fen, puzzle.moves) as PuzzleLine);
  }

  /**
   * A puzzle's first outcome: kept in the record when it is news (a failed puzzle solved later
   * is marked solved; anything else tried again is practice), and the streak told.
   */
  async finished(puzzle: Puzzle, solved: boolean): Promise<void> {
    if (this.streak) {
      if (solved) this.events.say(puzzleText('StreakCount', solvedCountWords(++this.solvedInStreak)));
      else this.endStreak();
    }
    const id = puzzleId(puzzle);
    const before = this.standing.outcomes.get(id);
    if (before === true || (before === false && !solved)) return;
    // Known at once, so that the next choice does not give it again while the record answers.
    this.standing.outcomes.set(id, solved);
    const standing = await this.store.keep(id, solved);
    if (!standing) return this.events.say(recordUnreachableWords);
    this.setStanding(standing);
  }

  private endStreak(): void {
    this.events.say(puzzleText('StreakEnded', solvedCountWords(this.solvedInStreak)));
    this.streak = null;
  }

  private setStanding(standing: PuzzleStanding): void {
    this.standing = standing;
    this.events.standingChanged(standing);
  }
}
