// A game someone else plays, watched read only: its relay's lines read with waiting reads
// from the spectators' page, both sides' moves said as they come, the clock as the server
// keeps it, and the ending told once about both players. Nothing is ever sent for the game.
import { ConnectionTrouble, connectionWords } from './connectiontrouble';
import { endingText, watchedEndingWords, watchedTakebackWords } from './endings';
import type { Spoken } from './movewords';
import { PageGame, type GameEvents } from './pagegame';
import { drawnWords, legalMovesBetween, squareNumberOf } from './position';
import { command, looksLikeRelayReply, parsePromotion, parseRelayLine, splitRelayReply } from './relayline';
import { page, watchAct, watchBody } from './requestbodies';
import type { Reply, RequestOptions } from './serverclient';
import { clockWords, readClockReply, type ClockReading } from './serverreplies';
import { timesLeftAt } from './timecontrol';
import { heldTimeoutMs, longestWaitSeconds, waitRefused, WaitPacing } from './waitingread';

/** The game watched and its players. */
export interface WatchedGame {
  game: number;
  whiteName: string;
  blackName: string;
}

/** What the spectators' page says of the game besides its lines (act=estado). */
export interface WatchState {
  stage: 'jogando' | 'fim' | 'interrompida' | 'cancelada';
  /** fim: "0" draw, "1" white won, "2" black won, "3" aborted; interrompida: "1" white, "2" black. */
  result: string;
  /** fim: "tempo", "abortada" or "". */
  reason: string;
  clock: ClockReading | null;
}

const fitting: Record<WatchState['stage'], (result: string) => boolean> = {
  jogando: (result) => result === '',
  cancelada: (result) => result === '',
  fim: (result) => ['0', '1', '2', '3'].includes(result),
  interrompida: (result) => result === '1' || result === '2',
};

/** Reads "stage|result|reason", then the clock reply when there is one; null for anything else. */
export function readWatchState(reply: string): WatchState | null {
  const text = reply.replace(/[\r\n]+$/, '');
  const fields = text.split('|');
  const stage = fields[0] as WatchState['stage'];
  if (fields.length < 3 || !(stage in fitting) || !fitting[stage](fields[1])) return null;
  const clockText = fields.slice(3).join('|');
  const clock = clockText === '' ? null : readClockReply(clockText);
  if (clockText !== '' && !clock) return null;
  return { stage, result: fields[1], reason: fields[2], clock };
}

/** The reasons the spectators' page gives for its refusals (X-Refusal). */
const watchRefusal = {
  gameFull: 'the game has all the spectators it takes',
  tooManyGames: 'the spectator watches all the games one may',
  private: 'the players keep this game private',
  player: 'the caller plays this game',
  noGame: 'no such game',
};

/** Whether a status is the spectators' page refusing a read for a reason of its own (not a proxy's 502). */
const refusedByPage = (status: number): boolean => status === 403 || status === 404 || status === 409;

/**
 * Whether a refusal of the spectators' page is for good, by the reason it gave: the game is not
 * on the server, or this spectator may not watch it. Another read cannot change that.
 */
export function watchRefusalEnds(reply: Reply): boolean {
  if (reply.status === 404) return reply.refusal === watchRefusal.noGame;
  if (reply.status === 403)
    return reply.sessionRefused || reply.refusal === watchRefusal.private || reply.refusal === watchRefusal.player;
  return false;
}

/** The words of a refusal of the spectators' page, by the reason it gave; one for good says the watching stopped. */
export function watchRefusalWords(reply: Reply): string {
  const reasons: Record<string, Parameters<typeof endingText>[0]> = {
    [watchRefusal.gameFull]: 'WatchRefusedFull',
    [watchRefusal.tooManyGames]: 'WatchRefusedTooMany',
    [watchRefusal.private]: 'WatchRefusedPrivate',
    [watchRefusal.player]: 'WatchRefusedPlayer',
  };
  const words = reply.sessionRefused ? endingText('WatchRefusedSession')
    : reply.status === 404 && reply.refusal === watchRefusal.noGame ? endingText('WatchRefusedGone')
      : endingText(reasons[reply.refusal ?? ''] ?? 'WatchRefusedMissing');
  return watchRefusalEnds(reply) ? `${words} ${endingText('WatchStopped')}` : words;
}

/** How the page reaches the server (ServerClient, or a test's fake). */
interface Client {
  post(path: string, body: string, keepalive?: boolean, options?: RequestOptions): Promise<Reply>;
}

/** How often a server that takes no waiting reads is read. */
const pollMs = 1000;
/** Reads of the lines between two reads of the state and clock. */
const readsPerStateRead = 5;

export class WatchGame extends PageGame {
  readonly playerWhite = true;
  readonly drawOffered = false;
  /** The relay's lines received so far. */
  private received = 0;
  /** Lines not acted on yet: a promotion waits for its piece's line. */
  private waiting: string[] = [];
  private caughtUp = false;
  /** The player (0 white, 1 black) whose request to take back its last move waits for the other's answer. */
  private takebackAsker: number | null = null;
  private stopped = false;
  private heldRead: AbortController | null = null;
  private pauseTimer: ReturnType<typeof setTimeout> | undefined;
  private endPause: (() => void) | undefined;
  private refusalSaid = '';
  private clockRead: { reading: ClockReading; at: number } | null = null;
  private turnStarted = Date.now();
  /** Whether the reads have failed for a while, told as the game window tells it. */
  private readonly trouble = new ConnectionTrouble();

  constructor(readonly watched: WatchedGame, private readonly client: Client, events: GameEvents,
    private readonly waitSeconds = longestWaitSeconds) {
    super(events);
  }

  start(): void {
    void this.follow();
  }

  stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.heldRead?.abort();
    clearTimeout(this.pauseTimer);
    this.endPause?.();
    // The seat lapses on the server anyway; this frees it at once.
    void this.client.post(page.watch, watchBody(this.watched.game, watchAct.leave), true);
  }

  /** A spectator never moves. */
  whyNotNow(): Spoken {
    return { text: endingText('WatchingRefusal') };
  }

  offerDraw(): void {
    this.refuse();
  }

  acceptDraw(): void {
    this.refuse();
  }

  resign(): void {
    this.refuse();
  }

  protected playLegalOwn(): void {
    this.refuse();
  }

  async clock(): Promise<string> {
    await this.readState();
    return this.clockRead ? clockWords(this.clockRead.reading) : 'O servidor não informou o relógio.';
  }

  /** Each side's time left, counted down from the server's last reading; null without a clock. */
  timesLeft(now = Date.now()): { whiteMs: number; blackMs: number } | null {
    const read = this.clockRead;
    if (!read || read.reading.baseSeconds === 0) return null;
    const running = this.over || read.reading.running === 'none' ? 'none' : this.board.turn() === 'w' ? 'white' : 'black';
    return timesLeftAt(read.reading, running, Math.max(read.at, this.turnStarted), now);
  }

  /** One read of the lines, held `waitSeconds` when the game is caught up; false when it failed or was refused. */
  async readLines(waitSeconds = 0): Promise<'answered' | 'news' | 'failed' | 'refused'> {
    const cut = new AbortController();
    this.heldRead = cut;
    const reply = await this.client.post(page.watch, watchBody(this.watched.game, watchAct.lines, this.received, waitSeconds),
      false, waitSeconds > 0 ? { signal: cut.signal, timeoutMs: heldTimeoutMs(waitSeconds) } : {});
    this.heldRead = null;
    // A read cut because the spectator left or the game ended has nothing to tell.
    if (this.stopped || this.over) return 'failed';
    if (reply.status === 200 && looksLikeRelayReply(reply.body)) {
      // Said before the moves missed meanwhile, which follow as they are caught up.
      this.noteConnection(true);
    } else if (waitSeconds > 0 && waitRefused(reply.status)) {
      this.noteConnection(true);
      return 'refused';
    } else if (refusedByPage(reply.status)) {
      this.noteConnection(true);
      if (watchRefusalEnds(reply)) this.endWith(watchRefusalWords(reply));
      else this.sayRefusal(reply);
      return 'failed';
    } else {
      this.noteConnection(false);
      return 'failed';
    }
    const lines = splitRelayReply(reply.body);
    this.received += lines.length;
    this.waiting.push(...lines);
    if (this.caughtUp) {
      this.handleLines(true);
    } else {
      // The moves played before the spectator came are put on the board without a word.
      this.handleLines(false);
      this.caughtUp = true;
      if (!this.over) this.events.say(this.startWords());
      this.changed();
      await this.readState();
    }
    return reply.gameNews ? 'news' : 'answered';
  }

  /** Reads the game's state and clock; an ending no line carried ends the game here. */
  async readState(): Promise<void> {
    const reply = await this.client.post(page.watch, watchBody(this.watched.game, watchAct.state));
    const state = reply.status === 200 ? readWatchState(reply.body) : null;
    if (!state || this.stopped) return;
    if (state.clock) this.clockRead = { reading: state.clock, at: Date.now() };
    const { whiteName, blackName } = this.names();
    if (state.stage === 'interrompida')
      return this.endWith(watchedEndingWords('Interrupted', state.result === '1', whiteName, blackName));
    if (state.stage === 'cancelada') return this.endWith(watchedEndingWords('Aborted', true, whiteName, blackName));
    if (state.stage !== 'fim' || this.over) return;
    // Lines on their way may tell the ending better (a mate, a resignation).
    await this.readLines();
    if (this.over) return;
    const toMoveWhite = this.board.turn() === 'w';
    this.endWith(state.result === '3' ? watchedEndingWords('Aborted', true, whiteName, blackName)
      : state.reason === 'tempo' ? watchedEndingWords('TimeOut', toMoveWhite, whiteName, blackName, state.result)
        : watchedEndingWords('Result', true, whiteName, blackName, state.result));
  }

  private async follow(): Promise<void> {
    const pacing = new WaitPacing();
    let reads = 0;
    while (!this.stopped && !this.over) {
      const started = Date.now();
      const wait = this.caughtUp ? this.waitSeconds : 0;
      const known = this.received;
      const outcome = await this.readLines(wait);
      if (outcome === 'refused') return this.pollInstead();
      if (outcome === 'news' || ++reads % readsPerStateRead === 0) await this.readState();
      const answered = outcome !== 'failed' && (this.received > known || wait === 0 || WaitPacing.heldLong(started, wait));
      await this.pause(answered ? Math.max(pacing.answered(), wait === 0 && this.caughtUp ? pollMs : 0) : pacing.missed());
    }
  }

  /** A server that takes no waiting reads is read every second, as the game window reads it. */
  private async pollInstead(): Promise<void> {
    let reads = 0;
    while (!this.stopped && !this.over) {
      await this.readLines();
      if (++reads % readsPerStateRead === 0) await this.readState();
      await this.pause(pollMs);
    }
  }

  private pause(ms: number): Promise<void> {
    if (ms === 0 || this.stopped) return Promise.resolve();
    return new Promise((resolve) => {
      this.endPause = resolve;
      this.pauseTimer = setTimeout(resolve, ms);
    });
  }

  /** Acts on the lines in order; `aloud`: each move is said. */
  private handleLines(aloud: boolean): void {
    while (this.waiting.length > 0 && !this.over) {
      const line = this.waiting[0];
      const parsed = parseRelayLine(line);
      if (parsed && (parsed.sender === 0 || parsed.sender === 1) && parsed.command === command.play) {
        if (!this.playMove(parsed.sender, parsed.args[0] ?? '', aloud)) return;
        this.waiting.shift();
        // A move answers a request to take back the last one.
        this.takebackAsker = null;
        continue;
      }
      this.waiting.shift();
      this.act(line);
    }
  }

  /** Plays a PLAY line's move; a promotion waits (false) for its sender's PROMOTION line. */
  private playMove(sender: number, move: string, aloud: boolean): boolean {
    const found = /^([A-Ha-h][1-8])([A-Ha-h][1-8])$/.exec(move);
    if (!found) return true;
    const from = squareNumberOf(found[1].toLowerCase());
    const to = squareNumberOf(found[2].toLowerCase());
    const legal = legalMovesBetween(this.board, from, to);
    if (legal.length === 0) return true;
    let promotion: string | undefined;
    if (legal[0].promotion) {
      const index = this.waiting.findIndex((line, i) => {
        const parsed = i > 0 ? parseRelayLine(line) : null;
        return parsed !== null && parsed.sender === sender && parsed.command === command.promotion;
      });
      if (index < 0) return false;
      const choice = parsePromotion(parseRelayLine(this.waiting[index])!);
      this.waiting.splice(index, 1);
      promotion = choice && choice.square === to && choice.piece !== 'p' ? choice.piece : 'q';
    }
    if (aloud) this.playAndSay(from, to, promotion);
    else this.board.move({ from: found[1].toLowerCase(), to: found[2].toLowerCase(), promotion });
    this.turnStarted = Date.now();
    const { whiteName, blackName } = this.names();
    if (this.board.isCheckmate())
      this.endWith(watchedEndingWords('Mate', this.board.turn() === 'w', whiteName, blackName));
    else if (drawnWords(this.board)) this.endWith(drawnWords(this.board));
    return true;
  }

  private act(line: string): void {
    for (const [prefix, key] of [['Brancas=', 'whiteName'], ['Pretas=', 'blackName']] as const)
      if (line.startsWith(prefix)) {
        if (!this.watched[key]) this.watched[key] = line.slice(prefix.length).replaceAll('#', ' ');
        return;
      }
    const parsed = parseRelayLine(line);
    if (!parsed || (parsed.sender !== 0 && parsed.sender !== 1)) return;
    const white = parsed.sender === 0;
    if (parsed.command === command.takebackRequest) {
      // A player asks about the move it just made.
      if ((this.board.turn() === 'b') === white && this.takebackAsker === null) this.takebackAsker = parsed.sender;
      return;
    }
    if (parsed.command === command.takebackAccepted || parsed.command === command.takebackDeclined) {
      // Only the other player answers, and only an open request.
      if (this.takebackAsker !== 1 - parsed.sender) return;
      this.takebackAsker = null;
      if (parsed.command === command.takebackAccepted) this.takeBackAgreed();
      return;
    }
    const { whiteName, blackName } = this.names();
    if (parsed.command === command.abandon) this.endWith(watchedEndingWords('Resigned', white, whiteName, blackName));
    else if (parsed.command === command.drawAccepted) this.endWith(watchedEndingWords('DrawAgreed', white, whiteName, blackName));
    else if (parsed.command === command.mate) this.endWith(watchedEndingWords('Mate', white, whiteName, blackName));
  }

  /** Takes the last move back, as the players' pages and windows do; said once the game so far is on the board. */
  private takeBackAgreed(): void {
    const moverWhite = this.board.turn() === 'b';
    if (!this.caughtUp) {
      this.board.undo();
      return;
    }
    this.takeBack();
    this.turnStarted = Date.now();
    const { whiteName, blackName } = this.names();
    this.events.say(watchedTakebackWords(moverWhite, whiteName, blackName));
  }

  private endWith(words: string): void {
    if (this.end({ text: words })) this.heldRead?.abort();
  }

  /** The players' names: the ones given, the relay's, or the sides' own. */
  private names(): { whiteName: string; blackName: string } {
    return {
      whiteName: this.watched.whiteName || endingText('WatchedWhiteName'),
      blackName: this.watched.blackName || endingText('WatchedBlackName'),
    };
  }

  private startWords(): string {
    const { whiteName, blackName } = this.names();
    const turn = endingText(this.board.turn() === 'w' ? 'WatchedWhiteTurn' : 'WatchedBlackTurn');
    return `${endingText('WatchingStart').replace('%1', whiteName).replace('%2', blackName)} ${turn}`;
  }

  /** A read of the lines worked or failed: the connection's loss and return are said once. */
  private noteConnection(worked: boolean): void {
    const news = worked ? this.trouble.worked() : this.trouble.failed(Date.now());
    if (news) this.events.say(connectionWords(news));
  }

  private sayRefusal(reply: Reply): void {
    const words = watchRefusalWords(reply);
    if (words === this.refusalSaid) return;
    this.refusalSaid = words;
    this.events.say(words);
  }

  private refuse(): void {
    this.events.say(endingText('WatchingRefusal'));
  }
}
