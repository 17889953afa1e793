// A game against the computer in the page: the same board, words and endings as the online
// game, with the engine's answer in place of the opponent's relay line.
import type { ComputerLevel } from './computerlevels';
import type { MoveSource } from './computerengine';
import { endingNews } from './endings';
import { claimableDrawWords, drawnWords, legalMovesBetween } from './position';
import { GameEvents, PageGame } from './pagegame';

/** What a claim of a draw the board does not give is answered with. */
export const noDrawToClaimWords =
  'Ainda não há empate a pedir: só uma posição repetida três vezes, ou 50 lances sem captura nem movimento de peão, dão o empate.';

const noAnswer = 'O computador não respondeu. A partida foi encerrada.';
/**
 * The least time from the player's move (or the greeting) to the computer's answer being
 * said. The engine may answer within milliseconds; a screen reader that has not yet taken
 * the player's move from the live region when the answer replaces it would never say it.
 */
const answerAfterMs = 1000;

export class ComputerGame extends PageGame {
  /** The computer never offers a draw. */
  readonly drawOffered = false;

  /** `answerAfter` is the least time before the computer's answer is said (tests give 0). */
  constructor(readonly playerWhite: boolean, readonly level: ComputerLevel,
              private readonly engine: MoveSource, events: GameEvents,
              private readonly answerAfter = answerAfterMs) {
    super(events);
  }

  /** Says the game's start; the computer moves first when the player has black. */
  start(): void {
    this.sayStart(`Contra o computador, nível ${this.level.name}.`);
    if (!this.playerWhite) void this.computerMove();
  }

  /** Ends the engine; nothing more is played or said. */
  stop(): void {
    this.over = true;
    this.engine.stop();
  }

  /** The player's move is played, then the computer answers. */
  protected playLegalOwn(from: number, to: number, promotion?: string): void {
    this.play(from, to, promotion);
    if (!this.over) void this.computerMove();
  }

  /**
   * A draw offer is the player's claim: granted when the position repeated three times or
   * fifty moves passed without a capture or a pawn move, declined otherwise.
   */
  /** Against the computer a draw is claimed, never offered: the page's button says "Pedir empate". */
  offerDraw(): void {
    if (this.over) return;
    const claim = claimableDrawWords(this.board);
    if (claim) this.end({ text: claim, clips: 'cair.wav' });
    else this.events.say(noDrawToClaimWords);
  }

  /** No offer of the computer's ever waits. */
  acceptDraw(): void {}

  /** The player resigns. */
  resign(): void {
    this.end(endingNews('OwnResignation', this.playerWhite));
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
    const asked = Date.now();
    const answer = await this.engine.move(this.level, this.board.fen());
    const early = this.answerAfter - (Date.now() - asked);
    if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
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
    this.playAndSay(from, to, promotion);
    const drawn = drawnWords(this.board);
    if (this.board.isCheckmate()) this.end(endingNews((this.board.turn() === 'w') === this.playerWhite ? 'OwnMate' : 'OpponentMated', this.playerWhite));
    else if (drawn) this.end({ text: drawn });
  }

  protected ending(): void {
    this.engine.stop();
  }
}
