// Where the player's puzzle rating and record are kept. The server computes the rating; the
// page only shows and uses what it answers.

/** The player's puzzle rating and the outcome of each puzzle tried, by its PuzzleId. */
export interface PuzzleStanding {
  rating: number;
  provisional: boolean;
  outcomes: Map<string, boolean>;
}

export interface PuzzleRecordStore {
  /** The standing kept; null: the server could not be reached (the page says so). */
  load(): Promise<PuzzleStanding | null>;
  /** Keeps a puzzle's outcome; the standing after it, or null when the server could not be reached. */
  keep(puzzleId: string, solved: boolean): Promise<PuzzleStanding | null>;
}

/** A new player's rating, which a record that computes nothing keeps. */
export const startingPuzzleRating = 1500;

/**
 * A record that lives as long as the page and computes nothing: the outcomes are kept, the
 * rating stays where it starts. The page uses it while no record is kept elsewhere, and the
 * tests use it in place of the server.
 */
export class SessionPuzzleRecord implements PuzzleRecordStore {
  private readonly standing: PuzzleStanding;

  constructor(rating = startingPuzzleRating) {
    this.standing = { rating, provisional: true, outcomes: new Map() };
  }

  async load(): Promise<PuzzleStanding> {
    return this.copy();
  }

  async keep(puzzleId: string, solved: boolean): Promise<PuzzleStanding> {
    this.standing.outcomes.set(puzzleId, solved);
    return this.copy();
  }

  private copy(): PuzzleStanding {
    return { ...this.standing, outcomes: new Map(this.standing.outcomes) };
  }
}
