// A game against the computer in the page: the same board, words and endings as the online
// game, with the engine's answer in place of the opponent's relay line.
import { Chess } from 'chess.js';
import type { ComputerLevel } from './computerlevels';
import type { MoveSource } from './computerengine';
import { sayClips, Spoken, spokenClips } from './movewords';
import { claimableDrawWords, drawnWords, legalMovesBetween, mateEnding, playSpoken, resignationEnding } from './position';
import type { GameEvents } from './onlinegame';

const noAnswer = 'O computador não respondeu. A partida foi encerrada.';

export class ComputerGame {
  readonly board = new Chess();
  /** The last move as it was said, for the "last move" question. */
  lastMove: Spoken = { text: 'Nenhuma jogada ainda.' };
  /** The computer never offers a draw. */
  readonly drawOffered = false;
  /** Whether the game is over. */
  over = false;
  /** The player's promotion move, waiting for the player's choice. */
  private ownPromotion: { from: number; to: number } | null = null;

  constructor(readonly playerWhite: boolean, readonly level: ComputerLevel,
              private readonly engine: MoveSource, private readonly events: GameEvents) {}

  /** Says the game's start; the computer moves first when the player has black. */
  start(): void {
    const side = this.playerWhite ? 'vocebrancas.wav' : 'vocepretas.wav';
    sayClips(this.events.say, `inicio.wav ${side}`, `Contra o computador, nível ${this.level.name}.`);
    if (!this.playerWhite) void this.computerMove();
  }

  /** Ends the engine; nothing more is played or said. */
  stop(): void {
    this.over = true;
    this.engine.stop();
  }

  /** Why the player may not move now, or null when the player may. */
  whyNotNow(): Spoken | null {
    if (this.over) return { text: 'A partida terminou.' };
    if (this.ownPromotion) return spokenClips('promotion.wav');
    if ((this.board.turn() === 'w') !== this.playerWhite) return spokenClips('aguardevez.wav');
    return null;
  }

  /** The player's move; an illegal one is said and not played. */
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
    this.play(from, to, promotion);
    if (!this.over) void this.computerMove();
  }

  /** The piece ("q", "r", "b", "n") the player chose for the promotion under way. */
  promote(piece: string): void {
    const move = this.ownPromotion;
    if (!move || piece.length !== 1 || !'qrbn'.includes(piece)) return;
    this.ownPromotion = null;
    this.playOwn(move.from, move.to, piece);
  }

  /**
   * A draw offer is the player's claim: granted when the position repeated three times or
   * fifty moves passed without a capture or a pawn move, declined otherwise.
   */
  offerDraw(): void {
    if (this.over) return;
    const claim = claimableDrawWords(this.board);
    if (claim) this.end({ text: claim, clips: 'cair.wav' });
    else this.events.say('O computador recusou o empate.');
  }

  /** No offer of the computer's ever waits. */
  acceptDraw(): void {}

  /** The player resigns. */
  resign(): void {
    this.end(resignationEnding(this.playerWhite));
  }

  /** The engine could not start, or stopped answering: the game ends. */
  engineFailed(): void {
    this.end({ text: noAnswer });
  }

  /** A game against the computer has no clock. */
  async clock(): Promise<string> {
    return 'Partida sem relógio.';
  }

  private async computerMove(): Promise<void> {
    const answer = await this.engine.move(this.level, this.board.fen());
    if (this.over) return;
    const legal = answer?.kind === 'move' ? legalMovesBetween(this.board, answer.from, answer.to) : [];
    if (answer?.kind !== 'move' || legal.length === 0) {
      this.end({ text: noAnswer });
      return;
    }
    this.play(answer.from, answer.to, legal[0].promotion ? answer.promotion ?? 'q' : undefined);
  }

  /** Plays a legal move, says it, and ends the game on mate or a drawn position. */
  private play(from: number, to: number, promotion?: string): void {
    const { words, clips } = playSpoken(this.board, from, to, promotion);
    this.lastMove = { text: words, clips };
    const drawn = drawnWords(this.board);
    const ending = this.board.isCheckmate()
      ? mateEnding((this.board.turn() === 'w') === this.playerWhite, this.playerWhite)
      : drawn ? { text: drawn } : null;
    this.events.say(words, clips);
    this.events.changed();
    if (ending) this.end(ending);
  }

  private end(ending: Spoken): void {
    if (this.over) return;
    this.over = true;
    this.ownPromotion = null;
    this.engine.stop();
    this.events.say(ending.text, ending.clips);
    this.events.changed();
  }
}
