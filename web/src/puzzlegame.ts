// One puzzle on the page's board, solved by ear as in the game window: the position and the
// opponent's last move said, each move of the player judged ("Certo!", or wrong with its
// reason and taken back), the reply played after a moment, hints, the solution, a fresh
// start, and the themes said at the end. The board, cursor, queries and typed moves are the
// page's game's.
import type { Spoken } from './movewords';
import { GameEvents, PageGame } from './pagegame';
import type { Puzzle, PuzzleLine, PuzzleMove } from './puzzleset';
import {
  hintPieceWords, hintSquareWords, puzzleStartWords, puzzleText, repeatedPositionWords, samePosition, solutionWords,
  themesWords, wrongMoveWords,
} from './puzzlewords';
import { wrongMoveReasonOf } from './wrongmove';

/** What a puzzle tells the page beyond a game's news. */
export interface PuzzleEvents extends GameEvents {
  /** The puzzle ended: solved without a wrong move, a hint or the solution, or not. Raised once. */
  finished(puzzle: Puzzle, solved: boolean): void;
  /**
   * The puzzle's outcome, told once as soon as it is known, after the words that made it known:
   * not solved at the first wrong move, hint or solution, solved when it ends without them.
   */
  outcome(puzzle: Puzzle, solved: boolean): void;
}

/**
 * The moment between the player's right move and the opponent's reply, so that the two are
 * heard apart; the same as the game window's.
 */
export const replyDelayMs = 800;

export class PuzzleGame extends PageGame {
  readonly drawOffered = false;
  readonly playerWhite: boolean;
  /** Whether the puzzle is over (solved, or its solution heard); it may still be started again. */
  finished = false;
  /** The index in the line of the player's move expected now (1: the first). */
  private step = 1;
  private hintsAtStep = 0;
  /** A wrong move, a hint or the solution was needed: the puzzle counts as failed. */
  private helped = false;
  private reported = false;
  private outcomeTold = false;
  /** A reply waiting from a position since replaced plays nothing. */
  private generation = 0;

  /** `later(ms, task)` runs the task after ms milliseconds (tests run it when they choose). */
  constructor(readonly puzzle: Puzzle, private readonly line: PuzzleLine, private readonly puzzleEvents: PuzzleEvents,
              private readonly later: (ms: number, task: () => void) => void = (ms, task) => void setTimeout(task, ms)) {
    super(puzzleEvents);
    this.playerWhite = line.positions[1].split(' ')[1] === 'w';
  }

  /** Puts the puzzle's position on the board and says it. */
  start(): void {
    this.putBack(1);
    this.say(puzzleStartWords(this.line));
  }

  /** Nothing more is played or said. */
  stop(): void {
    ++this.generation;
    this.over = true;
  }

  /** A finished puzzle takes no move until it is started again. */
  whyNotNow(): Spoken | null {
    if (this.finished && !this.over) return { text: puzzleText('Finished') };
    return super.whyNotNow();
  }

  offerDraw(): void {}
  acceptDraw(): void {}
  resign(): void {}

  async clock(): Promise<string> {
    return 'Partida sem relógio.';
  }

  /** Says the position on the board, with the last move made before it. */
  repeatPosition(): void {
    this.say(repeatedPositionWords(this.board.fen(), this.line, this.step - 1));
  }

  /** The first hint names the piece to move, the next ones its square. */
  hint(): void {
    if (this.finished) return this.say(puzzleText('Finished'));
    this.helped = true;
    const move = this.line.moves[this.step];
    this.say(this.hintsAtStep++ === 0 ? hintPieceWords(this.line.positions[this.step], move.from) : hintSquareWords(move.to));
    this.tellOutcome(false);
  }

  /** Says the rest of the solution and ends the puzzle as not solved. */
  showSolution(): void {
    if (this.finished) return this.say(puzzleText('Finished'));
    this.helped = true;
    this.finish(solutionWords(this.line, this.step));
  }

  /** The puzzle's first position again, said again; the record keeps the first outcome. */
  retry(): void {
    this.finished = false;
    this.putBack(1);
    this.say(`${puzzleText('Restart')} ${puzzleStartWords(this.line)}`);
  }

  /** The player's move is played and said, then judged. */
  protected playLegalOwn(from: number, to: number, promotion?: string): void {
    const before = this.board.fen();
    this.playAndSay(from, to, promotion);
    const expected = this.line.positions[this.step + 1];
    // Another mate is as good as the listed one: a mate in one may have two.
    const mate = this.board.isCheckmate();
    if (!samePosition(this.board.fen(), expected) && !mate) {
      const reason = wrongMoveReasonOf(before, { from, to, promotion }, this.line.moves[this.step]);
      this.helped = true;
      this.takeBack();
      this.hintsAtStep = 0;
      this.say(wrongMoveWords(reason));
      this.tellOutcome(false);
      return;
    }
    if (this.step + 1 >= this.line.moves.length || mate) return this.finish(puzzleText('Right'));
    this.say(puzzleText('Right'));
    const generation = this.generation;
    this.later(replyDelayMs, () => {
      if (generation === this.generation) this.playReply();
    });
  }

  private playReply(): void {
    const reply: PuzzleMove = this.line.moves[this.step + 1];
    this.step += 2;
    this.hintsAtStep = 0;
    this.playAndSay(reply.from, reply.to, reply.promotion);
  }

  /** Puts the line's position `step` on the board without a word, the move before it as the last move. */
  private putBack(step: number): void {
    ++this.generation;
    this.step = step;
    this.hintsAtStep = 0;
    const last = this.line.moves[step - 1];
    this.board.load(this.line.positions[step - 1]);
    this.playAndSay(last.from, last.to, last.promotion, true);
  }

  /** Ends the puzzle: `lead` said first, then the verdict and the themes. */
  private finish(lead: string): void {
    ++this.generation;
    this.finished = true;
    this.say(`${lead} ${puzzleText(this.helped ? 'SolvedWithHelp' : 'Solved')} ${themesWords(this.puzzle.themes)}`);
    this.changed();
    // A puzzle tried again after its end is practice: only its first outcome is reported.
    if (!this.reported) {
      this.reported = true;
      this.puzzleEvents.finished(this.puzzle, !this.helped);
    }
    this.tellOutcome(!this.helped);
  }

  /** Raises outcome, unless it was raised already or the page stopped following the puzzle. */
  private tellOutcome(solved: boolean): void {
    if (this.outcomeTold || this.over) return;
    this.outcomeTold = true;
    this.puzzleEvents.outcome(this.puzzle, solved);
  }

  private say(text: string): void {
    if (!this.over) this.events.say(text);
  }
}
