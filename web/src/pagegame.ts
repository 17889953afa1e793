// A game on the page's board, from the player's side, whoever the opponent is: when the
// player may move, the player's move checked and said, the promotion piece asked for, and
// the ending said once. An online game and a game against the computer add how the
// opponent's moves come and where the player's go.
import { Chess } from 'chess.js';
import { sayClips, sideClip, Spoken, spokenClips } from './movewords';
import { legalMovesBetween, playSpoken } from './position';

/** What a game tells the page. */
export interface GameEvents {
  /** Says a text; `clips`, the desktop's clips for it, are played when the player chose sound. */
  say(text: string, clips?: string): void;
  /** The position, the side to move or the game's state changed. */
  changed(): void;
  /** The player must choose the piece of a promotion. */
  choosePromotion(): void;
  /** The server refused the session: the page goes back to its login. */
  sessionEnded?(): void;
}

/** A move from one square to another, squares 1..64. */
interface SquarePair {
  from: number;
  to: number;
}

export abstract class PageGame {
  readonly board = new Chess();
  /** The last move as it was said, for the "last move" question. */
  lastMove: Spoken = { text: 'Nenhuma jogada ainda.' };
  /** Whether the game is over (or the page stopped following it). */
  over = false;
  /** How the game ended, in words; empty while it goes on. */
  endingWords = '';
  /** Whether the opponent's draw offer waits for an answer. */
  abstract readonly drawOffered: boolean;
  /** The player's side. */
  abstract readonly playerWhite: boolean;
  /** The player's promotion move, waiting for the player's choice. */
  private ownPromotion: SquarePair | null = null;
  /** The moves said before the last one, for a move taken back. */
  private earlierMoves: Spoken[] = [];

  constructor(protected readonly events: GameEvents) {}

  /** Starts the game: its greeting said, the opponent told. */
  abstract start(): void;
  /** Stops the game: nothing more is played, sent or said. */
  abstract stop(): void;
  /** Offers the opponent a draw. */
  abstract offerDraw(): void;
  /** Accepts the opponent's draw offer. */
  abstract acceptDraw(): void;
  /** The player resigns. */
  abstract resign(): void;
  /** The clock in words. */
  abstract clock(): Promise<string>;

  /** The answer to the "last move" question: marked as such, so that it is said even right after the move. */
  lastMoveAnswer(): Spoken {
    if (this.board.history().length === 0) return this.lastMove;
    return { text: `Última jogada: ${this.lastMove.text}`, clips: this.lastMove.clips };
  }

  /** Why the player may not move now, or null when the player may. */
  whyNotNow(): Spoken | null {
    if (this.over) return { text: 'A partida terminou.' };
    if (this.ownPromotion) return spokenClips('promotion.wav');
    const waiting = this.opponentBusy();
    if (waiting) return waiting;
    if ((this.board.turn() === 'w') !== this.playerWhite) return spokenClips('aguardevez.wav');
    return null;
  }

  /**
   * The player's move from one square to another. A move the player may not make now, or an
   * illegal one, is said and not played; a promotion without its piece asks for the piece.
   */
  playOwn(from: number, to: number, promotion?: string): void {
    const why = this.whyNotNow();
    if (why) return this.events.say(why.text, why.clips);
    const legal = legalMovesBetween(this.board, from, to);
    if (legal.length === 0) return sayClips(this.events.say, 'naojogar.wav jogadailegal.wav');
    if (legal[0].promotion && !promotion) {
      this.ownPromotion = { from, to };
      sayClips(this.events.say, 'promotion.wav');
      this.events.choosePromotion();
      return;
    }
    this.playLegalOwn(from, to, promotion);
  }

  /** The piece ("q", "r", "b", "n") the player chose for the promotion under way. */
  promote(piece: string): void {
    const move = this.ownPromotion;
    if (!move || piece.length !== 1 || !'qrbn'.includes(piece)) return;
    this.ownPromotion = null;
    this.playOwn(move.from, move.to, piece);
  }

  /** The player's legal move, its promotion piece chosen: played, and sent where it goes. */
  protected abstract playLegalOwn(from: number, to: number, promotion?: string): void;

  /** Why the opponent keeps the player from moving although it is the player's turn. */
  protected opponentBusy(): Spoken | null {
    return null;
  }

  /** Says the game's start: the side the player has, then `after`. */
  protected sayStart(after: string): void {
    sayClips(this.events.say, `inicio.wav ${sideClip(this.playerWhite)}`, after);
  }

  /** Makes a legal move on the board, either side's, and says it unless `quietly`. */
  protected playAndSay(from: number, to: number, promotion?: string, quietly = false): void {
    const { words, clips } = playSpoken(this.board, from, to, promotion);
    this.earlierMoves.push(this.lastMove);
    this.lastMove = { text: words, clips };
    if (!quietly) this.events.say(words, clips);
    this.changed();
  }

  /** Takes the last move back from the board; the move said before it is the last again. */
  protected takeBack(): void {
    if (!this.board.undo()) return;
    this.lastMove = this.earlierMoves.pop() ?? { text: 'Nenhuma jogada ainda.' };
    this.changed();
  }

  /** Ends the game once and says how; false when it had already ended. */
  protected end(ending: Spoken): boolean {
    if (this.over) return false;
    this.over = true;
    this.endingWords = ending.text;
    this.ownPromotion = null;
    this.ending();
    this.events.say(ending.text, ending.clips);
    this.changed();
    return true;
  }

  /** An ending the server did not take: the game goes on, and `why` says so. */
  protected reopen(why: string): void {
    if (!this.over) return;
    this.over = false;
    this.endingWords = '';
    this.events.say(why);
    this.changed();
  }

  /** What stops when the game ends, before the ending is said. */
  protected ending(): void {}

  /** Tells the page of a change. */
  protected changed(): void {
    this.events.changed();
  }
}
