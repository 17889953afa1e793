// One online game in the page: the board (chess.js; the server's board stays the authority),
// the relay exchange through the outbox, read by waiting reads the server holds until a line
// comes (polled once a second from a server that refuses them), the game poll for the
// server's endings, and every move and ending said once. Nothing is sent that the player did not play.
// On the wire it does what the game window does: the same lines, pages and answers to them.
import { ClockWarner, clockWarningWords, warningSeconds } from './clockwarnings';
import { ConnectionTrouble, connectionWords } from './connectiontrouble';
import { clipWords, moveAnnouncementClips, sayClips, Spoken, spokenClips } from './movewords';
import { rejoinWords } from './livegames';
import { GameEvents, PageGame } from './pagegame';
import { endingNews } from './endings';
import { drawnWords, legalMovesBetween, letterOn, playSpoken, whoseTurn } from './position';
import {
  clockBody, gameEndBody, interruptBody, page, pollBody, relayFilePath, relayReadBody, relayWriteTakebackBody, resendBody,
  timeOverBody,
} from './requestbodies';
import {
  abandonLine, command, drawAcceptedLine, drawOfferLine, mateLine, parsePromotion, parseRelayLine,
  playLine, promotionLine, splitRelayReply, looksLikeRelayReply, takebackAnswerLine, takebackRequestLine,
} from './relayline';
import { takebackWords } from './offerwords';
import { RefusedRelayLine, RelayOutbox, writeReplyOf } from './relayoutbox';
import { ClockReading, clockWords, GameReply, readClockReply, readGameReply } from './serverreplies';
import type { Reply, ServerClient } from './serverclient';
import { encodePosition, squareName, squareOfName } from './squares';
import { timesLeftAt, type TimeControl } from './timecontrol';
import { heldTimeoutMs, longestWaitSeconds, waitRefused, WaitPacing } from './waitingread';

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
  /** The game was under way before this page followed it: its lines are read again, not said, and nothing is written at its start. */
  rejoining?: boolean;
}

/** The polling of a server that refuses waiting reads, as the game window polls. */
const relayPollMs = 1000;
const gamePollMs = 5000;
const clockTickMs = 1000;
/** The server starts the clock of the side to move at the latest this long after a move is stored. */
const clockStartsWithinMs = 3000;
/** The longest text of a server message said to the player. */
const longestMessage = 300;

/**
 * How the last waiting read ended: "none" (the round made none), "answered" (lines or the
 * wait's end), "news" (the game pages have news), "refused" (the server takes no waiting
 * reads from this page: 429 or 400), "failed" (no usable reply), "cut" (the page cut it to
 * write the player's lines).
 */
export type HeldReadOutcome = 'none' | 'answered' | 'news' | 'refused' | 'failed' | 'cut';

export class OnlineGame extends PageGame {
  /** Whether the opponent's draw offer waits for an answer: until the game ends, as the server keeps it. */
  drawOffered = false;
  /** Whether the opponent's request to take back its last move waits for the player's answer. */
  takebackAsked = false;
  /** Whether the player's own request waits for the opponent's answer. */
  private ownTakebackOpen = false;
  /** How many moves the board held when the player last asked: one request for each move. */
  private ownTakebackPlies = -1;

  private readonly outbox = new RelayOutbox();
  private readonly relayFile: string;
  private relayTimer: ReturnType<typeof setInterval> | undefined;
  private pollTimer: ReturnType<typeof setInterval> | undefined;
  private clockTimer: ReturnType<typeof setInterval> | undefined;
  private clockRetryTimer: ReturnType<typeof setTimeout> | undefined;
  private exchanging = false;
  /** The relay round under way, or the last one. */
  private round: Promise<HeldReadOutcome> = Promise.resolve('none');
  /** Cuts the waiting read under way, when one is. */
  private heldRead: AbortController | null = null;
  /** Ends the pause between two tries of a failing relay. */
  private endPause: (() => void) | null = null;
  private pauseTimer: ReturnType<typeof setTimeout> | undefined;
  /** Whether the game stopped: rounds under way drop their answers. */
  private stopped = false;
  /** Whether the player left the game's screen while its last lines were still on their way. */
  private left = false;
  /** Whether a game poll is under way: one may last longer than the time between two. */
  private polling = false;
  /**
   * Whether the relay has failed for a while, told as the game window tells it. The page never
   * stops trying on its own, as the game window does not: a server back after an outage finds
   * the game going on.
   */
  private readonly trouble = new ConnectionTrouble();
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
  /** Whether a time-out was claimed since the last clock reading. */
  private timeOutClaimed = false;
  private readonly warner = new ClockWarner();
  /** The player's last move ("E2E4") and used time after it, for the resend. */
  private ownLastMove: { move: string; usedMs: number } | null = null;
  /** Whether the player's draw offer waits: one offer until the opponent moves. */
  private ownOfferWaiting = false;
  /** The line that ended the game on this page, until the server takes it. */
  private endingLine = '';
  /** Whether the relay's lines so far are still to be read again, the game being rejoined. */
  private catchingUp = false;

  /** `timers` false leaves the relay rounds, waiting or not, and game polls to the caller (tests). */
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
    this.catchingUp = this.seat.rejoining === true;
    if (this.seat.playerNumber === 1 && !this.catchingUp) {
      this.outbox.give(`Brancas=${this.seat.opponentName}`);
      this.outbox.give(`Pretas=${this.seat.ownName}`);
    }
    if (!this.catchingUp) this.sayStart(`Contra ${this.seat.opponentName}.`);
    this.warner.reset(warningSeconds, this.seat.control.baseSeconds * 1000);
    if (this.timers && this.clocked) this.clockTimer = setInterval(() => this.watchClock(), clockTickMs);
    // The clocks as the server keeps them are shown from the start; a game rejoined reads its lines at once.
    if (this.clocked) void this.readClock();
    void this.relayRound(this.catchingUp);
    if (this.timers) void this.follow();
  }

  private get clocked(): boolean {
    return this.seat.control.baseSeconds > 0;
  }

  /**
   * Follows the relay with waiting reads, one at a time, until the game stops: each is made
   * again as soon as it ends (paced by WaitPacing when reads fail or come back early with
   * nothing); news of the game pages polls them at once; a server that refuses waiting reads
   * is polled as the game window polls it.
   */
  private async follow(): Promise<void> {
    const pacing = new WaitPacing();
    while (!this.stopped) {
      while (this.exchanging && !this.stopped) await this.round;
      if (this.stopped) return;
      const known = this.outbox.received.length;
      const started = Date.now();
      const outcome = await this.relayRound(true, this.catchingUp ? 0 : longestWaitSeconds);
      if (outcome === 'refused') return this.pollInstead();
      if (outcome === 'news') await this.pollGame();
      const brought = this.outbox.received.length > known;
      if (this.clocked && brought) void this.readClockAfterMove();
      const answered = outcome === 'cut' ||
        (outcome === 'answered' && (brought || WaitPacing.heldLong(started, longestWaitSeconds)));
      await this.pause(answered ? pacing.answered() : pacing.missed());
    }
  }

  /** The game window's polling, for a server that takes no waiting reads from this page. */
  private pollInstead(): void {
    if (this.stopped) return;
    this.relayTimer = setInterval(() => void this.relayRound(true), relayPollMs);
    this.pollTimer = setInterval(() => void this.pollGame(), gamePollMs);
  }

  private pause(ms: number): Promise<void> {
    if (ms === 0 || this.stopped) return Promise.resolve();
    return new Promise((resolve) => {
      this.endPause = resolve;
      this.pauseTimer = setTimeout(resolve, ms);
    });
  }

  /** Stops every timer; nothing more is sent, and answers still to come are dropped. */
  stop(): void {
    this.stopped = true;
    clearInterval(this.relayTimer);
    clearInterval(this.pollTimer);
    clearInterval(this.clockTimer);
    clearTimeout(this.clockRetryTimer);
    clearTimeout(this.pauseTimer);
    this.relayTimer = this.pollTimer = this.clockTimer = undefined;
    this.heldRead?.abort();
    this.endPause?.();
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
    void this.client.post(page.relayWrite, relayWriteTakebackBody(this.relayFile, request.line), true).then((reply) => {
      if (this.stopped) return;
      this.writeAnswered(request.id, reply);
    });
    return true;
  }

  /** The opponent's promotion keeps the player waiting for its piece; a game rejoined, for its moves. */
  protected opponentBusy(): Spoken | null {
    if (this.catchingUp) return { text: 'Aguarde: as jogadas da partida estão sendo lidas do servidor.' };
    return this.opponentPromotion ? spokenClips('waitpromo.wav') : null;
  }

  /** The player's move is played and written, with its promotion piece. */
  protected playLegalOwn(from: number, to: number, promotion?: string): void {
    this.usedMs += Date.now() - this.turnStarted;
    const move = squareName(from) + squareName(to);
    this.ownLastMove = { move, usedMs: this.usedMs };
    this.makeMove(from, to, promotion);
    this.outbox.give(playLine(this.seat.playerNumber, move, this.usedMs));
    if (promotion) this.outbox.give(promotionLine(this.seat.playerNumber, to, promotion));
    this.afterMove();
    void this.relayRound(false);
  }

  /**
   * Offers a draw to the opponent, on the player's turn as the game window does. While the
   * opponent's offer waits there is nothing to offer: the player accepts it or plays on.
   */
  offerDraw(): void {
    if (this.over) return this.events.say('A partida terminou.');
    if (this.drawOffered)
      return this.events.say('Seu oponente já propôs empate. Para aceitar, use o botão Aceitar empate.');
    if ((this.board.turn() === 'w') !== this.playerWhite) return this.events.say('Aguarde sua vez para sugerir o empate!');
    if (this.ownOfferWaiting) return this.events.say('Você já propôs empate. Aguarde a resposta do adversário.');
    this.ownOfferWaiting = true;
    this.outbox.give(drawOfferLine(this.seat.playerNumber));
    this.events.say('Empate proposto ao adversário.');
    void this.relayRound(false);
  }

  /** Accepts the opponent's draw offer. */
  acceptDraw(): void {
    if (this.over || !this.drawOffered) return;
    this.endWithLine(drawAcceptedLine(this.seat.playerNumber),
      endingNews('DrawAcceptedByPlayer', this.playerWhite));
    if (this.playerWhite) this.recordResult(0);
    void this.relayRound(false);
  }

  /**
   * "Pedir para voltar a jogada": the player asks to take back its own last move, while the
   * opponent has not answered it, once for each move and never a side's first move.
   */
  askTakeback(): void {
    if (this.over) return this.events.say(takebackWords.notOnline);
    const plies = this.board.history().length;
    const ownMoves = this.playerWhite ? Math.ceil(plies / 2) : Math.floor(plies / 2);
    if (ownMoves === 0) return this.events.say(takebackWords.noMove);
    if ((this.board.turn() === 'w') === this.playerWhite) return this.events.say(takebackWords.answered(this.seat.opponentName));
    if (ownMoves < 2) return this.events.say(takebackWords.firstMove);
    if (this.ownTakebackOpen || this.ownTakebackPlies === plies) return this.events.say(takebackWords.askedAlready);
    this.ownTakebackOpen = true;
    this.ownTakebackPlies = plies;
    this.outbox.give(takebackRequestLine(this.seat.playerNumber));
    this.events.say(takebackWords.sent(this.seat.opponentName));
    void this.relayRound(false);
  }

  /** Answers the opponent's request; accepting takes its move back at once. */
  answerTakeback(accept: boolean): void {
    if (this.over || !this.takebackAsked) return this.events.say(takebackWords.nothingToDecline);
    this.takebackAsked = false;
    this.outbox.give(takebackAnswerLine(this.seat.playerNumber, accept));
    if (accept) {
      this.takeBack();
      this.events.say(takebackWords.given(this.seat.opponentName));
    } else {
      this.events.say(takebackWords.refused);
    }
    this.changed();
    void this.relayRound(false);
  }

  /** The player resigns. */
  resign(): void {
    if (this.over) return;
    this.endWithLine(abandonLine(this.seat.playerNumber), endingNews('OwnResignation', this.playerWhite));
    void this.relayRound(false);
  }

  /**
   * The player interrupts the game, as the game window's "Interromper a partida": the server
   * tells the opponent (code 130) and nobody wins. A refusal is said and the game goes on.
   */
  async interrupt(): Promise<void> {
    if (this.over) return this.events.say('A partida terminou.');
    const reply = await this.client.post(page.command, interruptBody(`${this.seat.game}.txt`, this.playerWhite));
    if (this.stopped || this.over) return;
    if (reply.sessionRefused) return this.sessionRefused();
    if (reply.status === 200) {
      this.end(endingNews('InterruptedByPlayer', this.playerWhite));
      return;
    }
    if (reply.status !== 409) return this.events.say('O servidor não respondeu. A partida não foi interrompida; tente de novo.');
    this.events.say('O servidor não aceitou a interrupção. A partida continua.');
    // The game may have ended meanwhile (a time-out comes before an interruption).
    await this.pollGame();
  }

  /**
   * "Reenviar jogada", as in the game window: the player's last move and used time go to the
   * game pages with the position, for an opponent whose relay did not bring it.
   */
  async resend(): Promise<void> {
    if (this.over) return this.events.say('A partida terminou.');
    const last = this.ownLastMove;
    if (!last) return this.events.say('Você ainda não fez nenhuma jogada para reenviar.');
    const position = encodePosition((square) => letterOn(this.board, square));
    const reply = await this.client.post(page.resend,
      resendBody(`${this.seat.game}.txt`, this.playerWhite, last.move, last.usedMs, position));
    if (this.stopped) return;
    if (reply.sessionRefused) return this.sessionRefused();
    if (reply.status === 200) return this.events.say(`Jogada ${last.move} reenviada ao servidor.`);
    this.events.say(reply.status === 409 ? `O servidor recusou o reenvio da jogada ${last.move}.`
      : 'Ocorreu um erro no envio das informações, tente novamente.');
  }

  /** Gives the line that ends the game on this page, and ends it. */
  private endWithLine(line: string, ending: Spoken): void {
    this.endingLine = line;
    this.outbox.give(line);
    this.end(ending);
  }

  /**
   * One relay round: with `poll` the new lines are read first, by a read the server may hold
   * `waitSeconds` while no line of the player's waits; then the waiting lines go out. While a
   * round holds a read, the player's new lines cut it and go out at once. Tells how the
   * round's waiting read ended (that of the round under way, when one is).
   */
  relayRound(poll: boolean, waitSeconds = 0): Promise<HeldReadOutcome> {
    if (this.exchanging) {
      if (this.outbox.hasLineToWriteNow()) this.heldRead?.abort();
      return this.round;
    }
    this.round = this.exchange(poll, waitSeconds);
    return this.round;
  }

  private async exchange(poll: boolean, waitSeconds: number): Promise<HeldReadOutcome> {
    if (this.stopped || this.outbox.hasSessionEnded) return 'none';
    if (this.over && this.outbox.waiting === 0) {
      this.sendResultOnceWritten();
      this.stop();
      return 'none';
    }
    this.exchanging = true;
    const known = this.outbox.received.length;
    this.outbox.beginRound(poll && !this.over);
    let worked = true;
    let outcome: HeldReadOutcome = 'none';
    for (let request = this.outbox.next(); request.kind !== 'nothing'; request = this.outbox.next()) {
      if (request.kind === 'read') {
        const { reply, held } = await this.readRelay(request.from, waitSeconds);
        if (this.stopped) return outcome;
        if (held !== 'none') outcome = held;
        if (reply.sessionRefused) this.outbox.endSession();
        else if (reply.status === 200 && looksLikeRelayReply(reply.body))
          this.outbox.readAnswered(request.id, splitRelayReply(reply.body));
        else {
          this.outbox.readFailed(request.id);
          // A read the page cut, or a wait refused, says nothing of whether the server is up.
          worked &&= held === 'cut' || held === 'refused';
        }
      } else {
        const reply = await this.client.post(page.relayWrite, relayWriteTakebackBody(this.relayFile, request.line));
        if (this.stopped) return outcome;
        this.writeAnswered(request.id, reply);
        worked &&= reply.status !== 0 && reply.status < 500;
      }
    }
    this.exchanging = false;
    // The relay back is said before the lines it missed meanwhile.
    this.noteOutcome(worked);
    if (this.catchingUp) {
      if (worked) this.catchUp(this.outbox.received.slice(known));
    } else for (const line of this.outbox.received.slice(known)) this.receive(line);
    if (this.outbox.hasSessionEnded) this.sessionEnded();
    for (const refused of this.outbox.takeRefused()) this.lineRefused(refused);
    this.sendResultOnceWritten();
    if (this.outbox.hasLineToWriteNow()) await this.exchange(false, 0);
    return outcome;
  }

  /**
   * Reads the relay from line `from`. The read waits `waitSeconds` for a line only while
   * nothing of the player's waits to be written, and can be cut for the player's next line;
   * "none" tells a read that did not wait.
   */
  private async readRelay(from: number, waitSeconds: number): Promise<{ reply: Reply; held: HeldReadOutcome }> {
    if (waitSeconds === 0 || this.outbox.waiting > 0 || this.over)
      return { reply: await this.client.post(page.relayRead, relayReadBody(this.relayFile, from)), held: 'none' };
    const cut = new AbortController();
    this.heldRead = cut;
    const reply = await this.client.post(page.relayRead, relayReadBody(this.relayFile, from, waitSeconds), false,
      { signal: cut.signal, timeoutMs: heldTimeoutMs(waitSeconds) });
    this.heldRead = null;
    const relayReply = reply.status === 200 && looksLikeRelayReply(reply.body);
    const held: HeldReadOutcome = relayReply ? (reply.gameNews ? 'news' : 'answered')
      : cut.signal.aborted ? 'cut' : waitRefused(reply.status) ? 'refused' : 'failed';
    return { reply, held };
  }

  /**
   * A clock reading after a move: the server starts the clock of the side to move when its
   * reader gets the move, or a little later, so a reading that shows none running is made again.
   */
  private async readClockAfterMove(): Promise<void> {
    const clock = await this.readClock();
    if (clock?.running !== 'none' || this.board.history().length === 0 || this.stopped || this.over) return;
    clearTimeout(this.clockRetryTimer);
    this.clockRetryTimer = setTimeout(() => void this.readClock(), clockStartsWithinMs);
  }

  private writeAnswered(id: number, reply: Reply): void {
    if (reply.sessionRefused) this.outbox.endSession();
    else {
      const reason = reply.refusal ?? '';
      this.outbox.writeAnswered(id, writeReplyOf(reply.status, reply.body, reason), reason);
    }
  }

  /**
   * A line of the player's the server will never take. A game the server closed ends by the
   * game pages' answer, read at once; a line refused for itself refuses that line only: the
   * move is taken back, the ending it made is undone, and the player goes on.
   */
  private lineRefused(refused: RefusedRelayLine): void {
    if (refused.reason === 'gameClosed') {
      this.events.say('O servidor não aceita mais jogadas nesta partida.');
      void this.pollGame();
      return;
    }
    const line = parseRelayLine(refused.line);
    // A game the player left is not followed on: what it lost is said, nothing reopened.
    if (this.left) {
      this.events.say(`O servidor recusou um envio da partida que você deixou: ${refused.line.slice(0, 40)}.`);
      return;
    }
    if (refused.line === this.endingLine) {
      this.endingLine = '';
      this.resultRecorded = false;
      this.resultToRecord = null;
      this.reopen(line?.command === command.abandon ? 'O servidor recusou o seu abandono. A partida continua.'
        : 'O servidor recusou o final da partida. A partida continua.');
      return;
    }
    switch (line?.command) {
      case command.play: {
        const move = line.args[0] ?? '';
        const last = this.board.history({ verbose: true }).at(-1);
        const ownLast = last && (last.color === 'w') === this.playerWhite && `${last.from}${last.to}`.toUpperCase() === move;
        if (ownLast && !this.over) {
          this.takeBack();
          this.ownLastMove = null;
          this.events.say(`O servidor recusou a sua jogada ${move}. Ela foi desfeita: jogue de novo.`);
        } else this.events.say(`O servidor recusou a sua jogada ${move.slice(0, 8)}.`);
        return;
      }
      case command.drawOffer:
        this.ownOfferWaiting = false;
        this.events.say('O servidor recusou a sua proposta de empate.');
        return;
      default:
        this.events.say(`O servidor recusou um envio desta partida: ${refused.line.slice(0, 40)}.`);
    }
  }

  private noteOutcome(worked: boolean): void {
    const news = worked ? this.trouble.worked() : this.trouble.failed(Date.now());
    if (news) this.events.say(connectionWords(news));
  }

  /** A page refused for want of a session: the outbox stops too. */
  private sessionRefused(): void {
    this.outbox.endSession();
    this.sessionEnded();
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
        this.drawOfferReceived();
        break;
      case command.drawAccepted:
        this.end(endingNews('DrawAcceptedByOpponent', this.playerWhite));
        if (this.playerWhite) this.recordResult(0);
        break;
      case command.abandon:
        this.end(endingNews('OpponentResigned', this.playerWhite));
        this.recordResult(this.seat.ownCode);
        break;
      case command.mate:
        this.end(endingNews('OpponentMated', this.playerWhite));
        this.recordResult(this.seat.ownCode);
        break;
      case command.panic:
        this.resendOwnLine();
        break;
      case command.takebackRequest:
        // Only about the opponent's move just made, before the player answered it.
        if ((this.board.turn() === 'w') !== this.playerWhite || this.takebackAsked) return;
        this.takebackAsked = true;
        this.events.say(takebackWords.asked(this.seat.opponentName));
        this.changed();
        break;
      case command.takebackAccepted:
      case command.takebackDeclined:
        if (!this.ownTakebackOpen) return;
        this.ownTakebackOpen = false;
        if (line.command === command.takebackAccepted) {
          this.takeBack();
          this.turnStarted = Date.now();
          if (this.clocked) void this.readClock();
          this.events.say(takebackWords.accepted(this.seat.opponentName));
        } else {
          this.events.say(takebackWords.declined(this.seat.opponentName));
        }
        break;
    }
  }

  /**
   * The lines of a game rejoined, both sides', played again on the board without a word; then
   * the player hears where the game stands. The opponent's draw offer stays open, as the
   * server keeps it; the player's own used time goes on from its last move.
   */
  private catchUp(lines: string[]): void {
    this.catchingUp = false;
    let promotion: { from: number; to: number; sender: number } | null = null;
    let lastMove: string | null = null;
    // The player whose request to take back its last move nobody has answered yet.
    let takebackAsker: number | null = null;
    for (const wire of lines) {
      const line = parseRelayLine(wire);
      if (!line) continue;
      if (line.command === command.play) {
        const text = line.args[0] ?? '';
        const from = squareOfName(text.slice(0, 2));
        const to = squareOfName(text.slice(2, 4));
        const moverToMove = (this.board.turn() === 'w') === (line.sender === 0);
        const legal = from && to && moverToMove && !promotion ? legalMovesBetween(this.board, from, to) : [];
        if (legal.length === 0) continue;
        if (line.sender === this.seat.playerNumber) {
          this.usedMs = Number(line.args[1]) || this.usedMs;
          this.ownLastMove = { move: text.slice(0, 4), usedMs: this.usedMs };
        }
        takebackAsker = null;
        if (legal[0].promotion) promotion = { from, to, sender: line.sender };
        else lastMove = playSpoken(this.board, from, to).words;
      } else if (line.command === command.promotion) {
        const choice = parsePromotion(line);
        if (!promotion || !choice || line.sender !== promotion.sender || choice.square !== promotion.to || choice.piece === 'p') continue;
        lastMove = playSpoken(this.board, promotion.from, promotion.to, choice.piece).words;
        promotion = null;
      } else if (line.command === command.drawOffer && line.sender !== this.seat.playerNumber) {
        this.drawOffered = true;
      } else if (line.command === command.takebackRequest) {
        if (!promotion && (this.board.turn() === 'b') === (line.sender === 0)) takebackAsker = line.sender;
      } else if (line.command === command.takebackAccepted) {
        // The server stores an acceptance only of a request still open: the move goes.
        this.board.undo();
        lastMove = null;
        takebackAsker = null;
      } else if (line.command === command.takebackDeclined) {
        takebackAsker = null;
      }
    }
    // A request still open goes on waiting for its answer, as it does on the server.
    if (takebackAsker === this.seat.playerNumber) {
      this.ownTakebackOpen = true;
      this.ownTakebackPlies = this.board.history().length;
    } else if (takebackAsker !== null) {
      this.takebackAsked = true;
    }
    // The opponent's promotion still waits for its piece.
    if (promotion && promotion.sender !== this.seat.playerNumber) this.opponentPromotion = promotion;
    if (lastMove) this.lastMove = { text: lastMove };
    this.turnStarted = Date.now();
    this.events.say(rejoinWords(this.seat.opponentName, lastMove, whoseTurn(this.board, this.playerWhite)));
    if (this.takebackAsked) this.events.say(takebackWords.asked(this.seat.opponentName));
    else if (this.ownTakebackOpen) this.events.say(takebackWords.sent(this.seat.opponentName));
    this.changed();
  }

  private drawOfferReceived(): void {
    if (this.drawOffered) return;
    this.drawOffered = true;
    sayClips(this.events.say, 'recebeconviteempate.wav', 'Para aceitar, use o botão Aceitar empate.');
    this.changed();
  }

  /**
   * PANIC: the opponent asks for the player's last move again. The last own PLAY line read is
   * written again unchanged, as the game window does; not while lines of the player's still
   * wait, which would bring it anyway.
   */
  private resendOwnLine(): void {
    if (this.outbox.waiting > 0) return;
    const last = [...this.outbox.received].reverse().find((wire) => {
      const line = parseRelayLine(wire);
      return line?.sender === this.seat.playerNumber && line.command === command.play;
    });
    if (last) this.outbox.give(last);
  }

  /** The text of the last move on the board ("E2E4"), empty before any. */
  private lastMoveText(): string {
    const last = this.board.history({ verbose: true }).at(-1);
    return last ? `${last.from}${last.to}`.toUpperCase() : '';
  }

  private opponentMove(text: string): void {
    const from = squareOfName(text.slice(0, 2));
    const to = squareOfName(text.slice(2, 4));
    const shown = text.slice(0, 8);
    const opponentToMove = (this.board.turn() === 'w') !== this.playerWhite;
    // The same move again (it came first from the game pages, or was written again on
    // request) is already on the board: it is not refused as a move that does not count.
    if (!opponentToMove && text !== '' && text.toUpperCase() === this.lastMoveText()) return;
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

  /** Makes a legal move on the board and says it; the opponent's move answers the player's offer. */
  private makeMove(from: number, to: number, promotion?: string): void {
    // A move answers the other side's takeback request: it can no longer be granted.
    if ((this.board.turn() === 'w') !== this.playerWhite) this.ownOfferWaiting = this.ownTakebackOpen = false;
    else this.takebackAsked = false;
    this.turnStarted = Date.now();
    this.playAndSay(from, to, promotion);
  }

  /** Mate or a drawn position after a move, as the mated or the drawing side writes it. */
  private afterMove(): void {
    const playerToMove = (this.board.turn() === 'w') === this.playerWhite;
    if (this.board.isCheckmate()) {
      if (playerToMove) {
        this.endWithLine(mateLine(this.seat.playerNumber), endingNews('OwnMate', this.playerWhite));
        void this.relayRound(false);
      } else {
        // The winner's page ends at its own mating move: the mated side's MATE line and the
        // server's result may come in either order, and each would say the ending again.
        this.end(endingNews('OpponentMated', this.playerWhite));
        this.recordResult(this.seat.ownCode);
      }
      return;
    }
    const drawn = drawnWords(this.board);
    if (drawn === '') return;
    this.endWithLine(drawAcceptedLine(this.seat.playerNumber), { text: drawn });
    if (this.playerWhite) this.recordResult(0);
    void this.relayRound(false);
  }

  protected ending(): void {
    this.opponentPromotion = null;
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
    // The side to move on the board is the one whose clock counts on, from the reading or
    // its turn's start, whichever came later: a move on its way still runs the server's
    // clock for the side that made it, which would count the mover down here.
    const running = this.over || read.reading.running === 'none' ? 'none' : this.board.turn() === 'w' ? 'white' : 'black';
    return timesLeftAt(read.reading, running, Math.max(read.at, this.turnStarted), now);
  }

  /**
   * One tick of the game's clock: the player is warned as the own time passes the game
   * window's thresholds, and a side whose time shows none left is claimed to the server, once
   * for each reading of its clock, as the game window does; the server decides by its own
   * clock, and the game pages, asked at once, say the ending.
   */
  watchClock(now = Date.now()): void {
    if (this.over || this.stopped) return;
    const times = this.timesLeft(now);
    if (!times) return;
    const passed = this.warner.check(this.playerWhite ? times.whiteMs : times.blackMs);
    if (passed) this.events.say(clockWarningWords(passed));
    const whiteRanOut = times.whiteMs === 0;
    if (this.timeOutClaimed || (!whiteRanOut && times.blackMs > 0)) return;
    this.timeOutClaimed = true;
    const at = new Date(now);
    const date = at.toLocaleDateString('pt-BR');
    const time = at.toLocaleTimeString('pt-BR', { hour: '2-digit', minute: '2-digit' });
    void this.client.post(page.timeOver, timeOverBody(`${this.seat.game}.txt`, whiteRanOut, date, time))
      .then(() => this.pollGame());
  }

  private async readClock(): Promise<ClockReading | null> {
    const reply = await this.client.post(page.clock, clockBody(`${this.seat.game}.txt`, this.playerWhite));
    const clock = reply.status === 200 ? readClockReply(reply.body) : null;
    if (clock) {
      this.clockRead = { reading: clock, at: Date.now() };
      this.timeOutClaimed = false;
    }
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
    if (reply.sessionRefused) return this.sessionRefused();
    if (reply.status !== 200 || this.over) return;
    if (this.seat.control.baseSeconds > 0) await this.readClock();
    if (this.stopped || this.over) return;
    const answer = readGameReply(reply.body);
    switch (answer.kind) {
      case 'message':
        if (answer.text.trim() !== '') this.events.say(answer.text.slice(0, longestMessage));
        break;
      case 'move':
        this.serverMove(answer.from, answer.to);
        break;
      case 'drawOfferToBlack':
      case 'drawOfferToWhite':
        if ((answer.kind === 'drawOfferToWhite') === this.playerWhite) this.drawOfferReceived();
        break;
      case 'interrupted':
        this.end(endingNews('InterruptedByServer', this.playerWhite));
        break;
      case 'gameOver':
        await this.serverResult(answer);
        break;
    }
  }

  /**
   * Code 1: the opponent's move as the game pages keep it (the opponent resent it). It may
   * have come through the relay already: it is played only while the opponent is still to
   * move and it is legal there, so it is never played twice.
   */
  private serverMove(from: number, to: number): void {
    const opponentToMove = (this.board.turn() === 'w') !== this.playerWhite;
    if (!opponentToMove || this.opponentPromotion || legalMovesBetween(this.board, from, to).length === 0) return;
    this.opponentMove(squareName(from) + squareName(to));
  }

  /**
   * Code 150. The server records a mate, a resignation or a draw as soon as its line is
   * stored; this page may not have read that line yet. The relay is read first, so that the
   * game ends in the words of how it ended (the mating move said, the mated side's MATE
   * written) rather than as a bare result; a game so ended ignores the result. While a relay
   * round is under way the next poll decides.
   */
  private async serverResult(answer: Extract<GameReply, { kind: 'gameOver' }>): Promise<void> {
    if (this.exchanging) return;
    await this.relayRound(true);
    if (this.stopped || this.over) return;
    this.end({ text: this.resultWords(answer.result, answer.reason), clips: 'cair.wav' });
  }

  private resultWords(result: string, reason: string): string {
    // A game whose side to move did not make its first move in time counts for nothing.
    if (result === '3') {
      const own = (this.board.turn() === 'w') === this.playerWhite;
      return `Partida anulada: ${own ? 'você não fez a sua' : `${this.seat.opponentName} não fez a`} primeira jogada a tempo. Ninguém venceu.`;
    }
    const won = (result === '1') === this.playerWhite;
    if (reason === 'tempo' && (result === '1' || result === '2'))
      return endingNews(won ? 'OpponentTimeOut' : 'OwnTimeOut', this.playerWhite, this.seat.opponentName).text;
    const byTime = reason === 'tempo' ? ' O tempo acabou.' : '';
    const words = endingNews('ResultFromServer', this.playerWhite, result).text;
    return `${words || 'Partida encerrada pelo servidor.'}${byTime}`;
  }
}
