// A finished game from the archive, gone through on the page's board a move at a time: each
// move said as it was said when played, the board's questions answered on the position
// reached. Nothing is played or sent: the game is over and belongs to the archive.
import { Chess } from 'chess.js';
import type { Spoken } from './movewords';
import { GameEvents, PageGame } from './pagegame';
import { squareNumberOf } from './position';

/** One move of the record, squares 1..64. */
interface RecordedMove {
  from: number;
  to: number;
  promotion?: string;
}

/** The keys that go through the moves, said with the replay's start and when a move is tried. */
export const replayKeysWords = 'Ctrl+seta para a direita avança um lance, Ctrl+seta para a esquerda volta um.';

/** The moves of a PGN text, or null when it holds no game chess.js can read. */
export function recordedMoves(pgn: string): RecordedMove[] | null {
  const record = new Chess();
  try {
    record.loadPgn(pgn);
  } catch {
    return null;
  }
  return record.history({ verbose: true }).map((move) => ({
    from: squareNumberOf(move.from), to: squareNumberOf(move.to), promotion: move.promotion,
  }));
}

export class ReplayGame extends PageGame {
  readonly drawOffered = false;
  /** How many moves of the record are on the board. */
  private played = 0;

  /** `summary` says the game (its opponent, result, date), at the start and at its end. */
  constructor(private readonly moves: RecordedMove[], readonly playerWhite: boolean,
              private readonly summary: string, events: GameEvents) {
    super(events);
  }

  /** The moves on the board and in the record. */
  get position(): { played: number; total: number } {
    return { played: this.played, total: this.moves.length };
  }

  start(): void {
    const count = this.moves.length === 1 ? '1 lance' : `${this.moves.length} lances`;
    this.events.say(`Revisão da partida: ${this.summary}. O tabuleiro está no início, ${count} a percorrer. ${replayKeysWords}`);
  }

  stop(): void {}

  whyNotNow(): Spoken {
    return { text: `Esta é a revisão de uma partida terminada. ${replayKeysWords}` };
  }

  offerDraw(): void {
    this.sayReview();
  }

  acceptDraw(): void {
    this.sayReview();
  }

  resign(): void {
    this.sayReview();
  }

  async clock(): Promise<string> {
    return 'A revisão de uma partida não tem relógio.';
  }

  /** The next move of the record, said; at the end, the game's end. */
  forward(): void {
    if (this.played === this.moves.length) return this.sayEnd();
    this.step();
    if (this.played === this.moves.length) this.sayEnd();
  }

  /** The last move on the board taken back; the position before it is said by its last move. */
  back(): void {
    if (this.played === 0) return this.events.say('Início da partida: nenhuma jogada ainda.');
    this.played -= 1;
    this.takeBack();
    this.events.say(this.played === 0 ? 'Início da partida: nenhuma jogada ainda.' : `Voltou um lance. ${this.lastMoveAnswer().text}`);
  }

  /** Back to the start, without saying the moves taken back. */
  toStart(): void {
    while (this.played > 0) {
      this.played -= 1;
      this.takeBack();
    }
    this.events.say('Início da partida: nenhuma jogada ainda.');
  }

  /** On to the end, without saying the moves on the way; the last one and the end are said. */
  toEnd(): void {
    while (this.played < this.moves.length) this.step(true);
    this.events.say(this.lastMoveAnswer().text);
    this.sayEnd();
  }

  protected playLegalOwn(): void {}

  private step(quietly = false): void {
    const move = this.moves[this.played];
    this.played += 1;
    this.playAndSay(move.from, move.to, move.promotion, quietly);
  }

  private sayEnd(): void {
    this.events.say(`Fim da partida: ${this.summary}`);
  }

  private sayReview(): void {
    this.events.say('Esta é a revisão de uma partida terminada.');
  }
}
