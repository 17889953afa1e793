// One online game in the page: the board (chess.js; the server's board stays the authority),
// the relay exchange once a second through the outbox, the game poll for the server's
// endings, and every move and ending said once. Nothing is sent that the player did not play.
import { clipWords, moveAnnouncementClips, sayClips, Spoken, spokenClips } from './movewords';
import { GameEvents, PageGame } from './pagegame';
import { drawnWords, legalMovesBetween, letterOn, mateEnding, resignationEnding, winnerWords } from './position';
import { clockBody, gameEndBody, page, pollBody, relayFilePath, relayReadBody, relayWriteBody } from './requestbodies';
import {
  abandonLine, command, drawAcceptedLine, drawOfferLine, mateLine, parsePromotion, parseRelayLine,
  playLine, promotionLine, splitRelayReply, looksLikeRelayReply,
} from './relayline';
import { RelayOutbox, writeReplyOf } from './relayoutbox';
import { ClockReading, clockWords, readClockReply, readGameReply } from './serverreplies';
import type { ServerClient } from './serverclient';
import { squareName, squareOfName } from './squares';
import type { TimeControl } from './timecontrol';

/** Who plays whom in which game. */
export interface Seat {
  /** 0: the inviting player, white; 1: the invited player, black. */
  playerNumber: number;
  game: number;
  ownCode: number;
  opponentCode: number;
  ownName: string;
  opponentName: string;
  /** The time control both agreed to. */
  control: TimeControl;
}

const relayPollMs = 1000;
const gamePollMs = 5000;
/** How long the relay may fail before the player hears of it. */
const troubleAfterMs = 30000;
/** How long the relay may fail before the page stops asking. */
const giveUpAfterMs = 10 * 60 * 1000;
/** The longest text of a server message said to the player. */
const longestMessage = 300;

export class OnlineGame extends PageGame {
  /** Whether the opponent's draw offer waits for an answer. */
  drawOffered = false;

  private readonly outbox = new RelayOutbox();
  private readonly relayFile: string;
  private relayTimer: ReturnType<typeof setInterval> | undefined;
  private pollTimer: ReturnType<typeof setInterval> | undefined;
  private exchanging = false;
  /** Whether the game stopped: rounds under way drop their answers. */
  private stopped = false;
  /** Whether the player left the game's screen while its last lines were still on their way. */
  private left = false;
  /** Whether a game poll is under way: one may last longer than the time between two. */
  private polling = false;
  private failingSince = 0;
  private troubleSaid = false;
  /** Whether the session's end was said: a poll and a relay round may both find it. */
  private sessionOverSaid = false;
  /** The opponent's pawn move to the last rank, waiting for its PROMOTION line. */
  private opponentPromotion: { from: number; to: number } | null = null;
  private usedMs = 0;
  private turnStarted = Date.now();
  private resultRecorded = false;
  private resultToRecord: number | null = null;
  /** The server's last clock reading, and when it came. */
  private clockRead: { reading: ClockReading; at: number } | null = null;

  /** `timers` false leaves the relay rounds and game polls to the caller (tests). */
  constructor(readonly seat: Seat, private readonly client: Pick<ServerClient, 'post'>,
              events: GameEvents, private readonly timers = true) {
    super(events);
    this.relayFile = relayFilePath(seat.game);
  }

  /** The player's side. */
  get playerWhite(): boolean {
    return this.seat.playerNumber === 0;
  }

  /** Starts following the relay; black's page writes the names, as black's window does. */
  start(): void {
    if (this.seat.playerNumber === 1) {
      this.outbox.give(`Brancas=${this.seat.opponentName}`);
      this.outbox.give(`Pretas=${this.seat.ownName}`);
    }
    this.sayStart(`Contra ${this.seat.opponentName}.`);
    if (this.timers) {
      this.relayTimer = setInterval(() => void this.relayRound(true), relayPollMs);
      this.pollTimer = setInterval(() => void this.pollGame(), gamePollMs);
    }
    void this.relayRound(false);
  }

  /** Stops every timer; nothing more is sent, and answers still to come are dropped. */
  stop(): void {
    this.stopped = true;
    clearInterval(this.relayTimer);
    clearInterval(this.pollTimer);
    this.relayTimer = this.pollTimer = undefined;
  }

  /**
   * The player leaves the game's screen. Lines the player already played that the relay has
   * not stored yet (the mating move, a resignation) are still written, and the result
   * recorded after them; then the game stops by itself. It no longer changes the page, but a
   * line that cannot be stored is still said.
   */
  leave(): void {
    this.left = true;
    if (this.sending) void this.relayRound(false);
    else this.stop();
  }

  /** Whether lines the player played are still on their way to the relay. */
  get sending(): boolean {
    return !this.stopped && !this.outbox.hasSessionEnded && this.outbox.waiting > 0;
  }

  /**
   * For a closing tab, whose requests under way end with it: the last line given, if no
   * request carries it now, is written at once by a request that outlives the tab.
   * True when one was sent.
   */
  sendLastLineNow(): boolean {
    if (this.stopped) return false;
    const request = this.outbox.nextUrgent();
    if (request.kind !== 'write') return false;
    void this.client.post(page.relayWrite, relayWriteBody(this.relayFile, request.line), true).then((reply) => {
      if (this.stopped) return;
      if (reply.sessionRefused) this.outbox.endSession();
      else this.outbox.writeAnswered(request.id, writeReplyOf(reply.status, reply.body));
    });
    return true;
  }

  /** The opponent's promotion keeps the player waiting for its piece. */
  protected opponentBusy(): Spoken | null {
    return this.opponentPromotion ? spokenClips('waitpromo.wav') : null;
  }

  /** The player's move is played and written, with its promotion piece. */
  protected playLegalOwn(from: number, to: number, promotion?: string): void {
    this.usedMs += Date.now() - this.turnStarted;
    this.makeMove(from, to, promotion);
    this.outbox.give(playLine(this.seat.playerNumber, squareName(from) + squareName(to), this.usedMs));
    if (promotion) this.outbox.give(promotionLine(this.seat.playerNumber, to, promotion));
    this.afterMove();
    void this.relayRound(false);
  }

  /** Offers a draw to the opponent. */
  offerDraw(): void {
    if (this.over) return;
    this.outbox.give(drawOfferLine(this.seat.playerNumber));
    this.events.say('Empate proposto ao adversário.');
    void this.relayRound(false);
  }

  /** Accepts the opponent's draw offer. */
  acceptDraw(): void {
    if (this.over || !this.drawOffered) return;
    this.outbox.give(drawAcceptedLine(this.seat.playerNumber));
    this.end({ text: 'Você aceitou o empate. A partida terminou empatada.', clips: 'cair.wav' });
    if (this.playerWhite) this.recordResult(0);
    void this.relayRound(false);
  }

  /** The player resigns. */
  resign(): void {
    if (this.over) return;
    this.outbox.give(abandonLine(this.seat.playerNumber));
    this.end(resignationEnding(this.playerWhite));
    void this.relayRound(false);
  }

  /** One relay round: with `poll` the new lines are read first; then the waiting lines go out. */
  async relayRound(poll: boolean): Promise<void> {
    if (this.stopped || this.exchanging || this.outbox.hasSessionEnded) return;
    if (this.over && this.outbox.waiting === 0) {
      this.sendResultOnceWritten();
      this.stop();
      return;
    }
    this.exchanging = true;
    const known = this.outbox.received.length;
    this.outbox.beginRound(poll && !this.over);
    let worked = true;
    for (let request = this.outbox.next(); request.kind !== 'nothing'; request = this.outbox.next()) {
      if (request.kind === 'read') {
        const reply = await this.client.post(page.relayRead, relayReadBody(this.relayFile, request.from));
        if (this.stopped) return;
        if (reply.sessionRefused) this.outbox.endSession();
        else if (reply.status === 200 && looksLikeRelayReply(reply.body))
          this.outbox.readAnswered(request.id, splitRelayReply(reply.body));
        else {
          this.outbox.readFailed(request.id);
          worked = false;
        }
      } else {
        const reply = await this.client.post(page.relayWrite, relayWriteBody(this.relayFile, request.line));
        if (this.stopped) return;
        if (reply.sessionRefused) this.outbox.endSession();
        else this.outbox.writeAnswered(request.id, writeReplyOf(reply.status, reply.body));
        worked &&= reply.status !== 0 && reply.status < 500;
      }
    }
    this.exchanging = false;
    for (const line of this.outbox.received.slice(known)) this.receive(line);
    this.noteOutcome(worked);
    if (this.outbox.hasSessionEnded) this.sessionEnded();
    for (const refused of this.outbox.takeRefused())
      this.events.say(refused.reason === 'gameClosed'
        ? 'O servidor não aceita mais jogadas nesta partida.'
        : `O servidor recusou a sua jogada: ${refused.line.slice(0, 40)}.`);
    this.sendResultOnceWritten();
    if (this.outbox.hasLineToWriteNow()) void this.relayRound(false);
  }

  private noteOutcome(worked: boolean): void {
    if (worked) {
      this.failingSince = 0;
      this.troubleSaid = false;
      return;
    }
    const now = Date.now();
    if (this.failingSince === 0) this.failingSince = now;
    if (!this.troubleSaid && now - this.failingSince >= troubleAfterMs) {
      this.troubleSaid = true;
      this.events.say('Sem resposta do servidor. A página continua tentando.');
    }
    if (now - this.failingSince >= giveUpAfterMs) {
      this.stop();
      this.over = true;
      this.events.say('O servidor não responde há dez minutos. A página parou de acompanhar a partida.');
      this.changed();
    }
  }

  private sessionEnded(): void {
    if (this.sessionOverSaid) return;
    this.sessionOverSaid = true;
    const unsent = this.outbox.waiting > 0;
    this.stop();
    this.over = true;
    // A game the player left is not the page's screen any more: it says only what it lost.
    if (this.left) {
      if (unsent) this.events.say('Sua sessão terminou antes que a sua última jogada chegasse ao servidor.');
      return;
    }
    this.events.say('Sua sessão terminou. Entre de novo para continuar.');
    this.changed();
    this.events.sessionEnded?.();
  }

  /** Tells the page of a change, while the game is on the page's screen. */
  protected changed(): void {
    if (!this.left) this.events.changed();
  }

  /** One relay line: only the opponent's lines act. */
  private receive(wire: string): void {
    const line = parseRelayLine(wire);
    if (!line || line.sender !== 1 - this.seat.playerNumber || this.over) return;
    switch (line.command) {
      case command.play:
        this.opponentMove(line.args[0] ?? '');
        break;
      case command.promotion: {
        const choice = parsePromotion(line);
        const waiting = this.opponentPromotion;
        if (!choice || !waiting || choice.square !== waiting.to || choice.piece === 'p') return;
        this.opponentPromotion = null;
        this.makeMove(waiting.from, waiting.to, choice.piece);
        this.afterMove();
        break;
      }
      case command.drawOffer:
        if (this.drawOffered) return;
        this.drawOffered = true;
        sayClips(this.events.say, 'recebeconviteempate.wav', 'Para aceitar, use o botão Aceitar empate.');
        this.changed();
        break;
      case command.drawAccepted:
        this.end({ text: 'Seu oponente aceitou o empate. A partida terminou empatada.', clips: 'cair.wav' });
        if (this.playerWhite) this.recordResult(0);
        break;
      case command.abandon:
        this.end({ text: 'Parabéns, seu oponente abandonou o jogo!', clips: 'cair.wav parabensaba.wav' });
        this.recordResult(this.seat.ownCode);
        break;
      case command.mate:
        this.end(mateEnding(false, this.playerWhite));
        this.recordResult(this.seat.ownCode);
        break;
    }
  }

  private opponentMove(text: string): void {
    const from = squareOfName(text.slice(0, 2));
    const to = squareOfName(text.slice(2, 4));
    const shown = text.slice(0, 8);
    const opponentToMove = (this.board.turn() === 'w') !== this.playerWhite;
    const legal = from && to && text.length === 4 && opponentToMove && !this.opponentPromotion
      ? legalMovesBetween(this.board, from, to) : [];
    if (legal.length === 0) {
      this.events.say(`O adversário enviou uma jogada que não vale aqui: ${shown}. Ela foi ignorada.`);
      return;
    }
    if (legal[0].promotion) {
      this.opponentPromotion = { from, to };
      const move = moveAnnouncementClips(letterOn(this.board, from), ' ', from, to, false, false);
      this.events.say(`${clipWords(move)}. ${clipWords('waitpromo.wav')}`, `${move} waitpromo.wav`);
      this.changed();
      return;
    }
    this.makeMove(from, to);
    this.afterMove();
  }

  /** Makes a legal move on the board and says it. */
  private makeMove(from: number, to: number, promotion?: string): void {
    this.drawOffered = false;
    this.turnStarted = Date.now();
    this.playAndSay(from, to, promotion);
  }

  /** Mate or a drawn position after a move, as the mated or the drawing side writes it. */
  private afterMove(): void {
    const playerToMove = (this.board.turn() === 'w') === this.playerWhite;
    if (this.board.isCheckmate()) {
      if (playerToMove) {
        this.outbox.give(mateLine(this.seat.playerNumber));
        this.end(mateEnding(true, this.playerWhite));
        void this.relayRound(false);
      } else {
        // The winner's page ends at its own mating move: the mated side's MATE line and the
        // server's result may come in either order, and each would say the ending again.
        this.end(mateEnding(false, this.playerWhite));
        this.recordResult(this.seat.ownCode);
      }
      return;
    }
    const drawn = drawnWords(this.board);
    if (drawn === '') return;
    this.outbox.give(drawAcceptedLine(this.seat.playerNumber));
    this.end({ text: drawn });
    if (this.playerWhite) this.recordResult(0);
    void this.relayRound(false);
  }

  protected ending(): void {
    this.opponentPromotion = null;
    clearInterval(this.pollTimer);
  }

  /**
   * The result for the server's records: the winner's code, 0 for a draw. It goes out once
   * the relay holds every line given, the move that ended the game included: the server takes
   * a result only for a game its board has seen end.
   */
  private recordResult(winner: number): void {
    if (this.resultRecorded) return;
    this.resultRecorded = true;
    this.resultToRecord = winner;
    this.sendResultOnceWritten();
  }

  private sendResultOnceWritten(): void {
    const winner = this.resultToRecord;
    if (winner === null || this.outbox.waiting > 0) return;
    this.resultToRecord = null;
    void this.client.post(page.games, gameEndBody(this.seat.game, winner, winner === 0 ? this.seat.ownCode : this.seat.opponentCode));
  }

  /** The clock as the server keeps it, in words. */
  async clock(): Promise<string> {
    const clock = await this.readClock();
    return clock ? clockWords(clock) : 'O servidor não informou o relógio.';
  }

  /**
   * Each side's time left, counted down from the server's last reading (null before one, and
   * in a game without a clock). Only the server decides a time-out: this is what is shown.
   */
  timesLeft(now = Date.now()): { whiteMs: number; blackMs: number } | null {
    const read = this.clockRead;
    if (!read || read.reading.baseSeconds === 0) return null;
    const passed = this.over ? 0 : now - read.at;
    const { whiteMs, blackMs, running } = read.reading;
    return {
      whiteMs: Math.max(0, whiteMs - (running === 'white' ? passed : 0)),
      blackMs: Math.max(0, blackMs - (running === 'black' ? passed : 0)),
    };
  }

  private async readClock(): Promise<ClockReading | null> {
    const reply = await this.client.post(page.clock, clockBody(`${this.seat.game}.txt`, this.playerWhite));
    const clock = reply.status === 200 ? readClockReply(reply.body) : null;
    if (clock) this.clockRead = { reading: clock, at: Date.now() };
    return clock;
  }

  /** The game pages: the server's own endings (a time-out, an interruption, a result). */
  async pollGame(): Promise<void> {
    if (this.stopped || this.over || this.polling) return;
    this.polling = true;
    try {
      await this.pollOnce();
    } finally {
      this.polling = false;
    }
  }

  private async pollOnce(): Promise<void> {
    const reply = await this.client.post(page.poll, pollBody(`${this.seat.game}.txt`, this.playerWhite));
    if (this.stopped) return;
    if (reply.sessionRefused) {
      this.outbox.endSession();
      this.sessionEnded();
      return;
    }
    if (reply.status !== 200 || this.over) return;
    if (this.seat.control.baseSeconds > 0) await this.readClock();
    if (this.stopped) return;
    const answer = readGameReply(reply.body);
    if (answer.kind === 'message' && answer.text.trim() !== '') this.events.say(answer.text.slice(0, longestMessage));
    else if (answer.kind === 'interrupted') this.end({ text: 'Jogo interrompido!', clips: 'cair.wav' });
    else if (answer.kind === 'gameOver') this.end({ text: this.resultWords(answer.result, answer.reason), clips: 'cair.wav' });
  }

  private resultWords(result: string, reason: string): string {
    const won = (result === '1') === this.playerWhite;
    if (reason === 'tempo' && (result === '1' || result === '2'))
      return won ? `O tempo de ${this.seat.opponentName} acabou. Você venceu por tempo.`
        : 'Seu tempo acabou. Você perdeu por tempo.';
    const byTime = reason === 'tempo' ? ' O tempo acabou.' : '';
    if (result === '0') return `Final do jogo por empate!${byTime}`;
    if (result !== '1' && result !== '2') return `Partida encerrada pelo servidor.${byTime}`;
    return won ? `Parabéns, você ganhou o jogo!${byTime}` : `${winnerWords(result === '1')}${byTime}`;
  }
}
