// The relay client's bookkeeping, with no network and no timer: the lines given to be
// written, the lines read back, and the choice of the next request. The same state machine as
// the game window's, run by the same table of reply sequences.
//
// Lines are kept in wire form and written one at a time in the order given. A line counts as
// stored when the server answers "OK", or when a read-back shows it. After a write whose
// outcome is unknown the relay is read back before anything else is written; the line is
// written again only when a read-back that reaches the relay's end does not show it, so a
// line whose reply alone was lost is never stored twice. Refusals no retry can mend end the
// line and are reported: a line refused for itself ends alone and the next goes on, while a
// game the server closed ends every line; a session the server ended stops everything.
//
// The owner drives it in rounds (one per timer tick or per batch of new lines): beginRound,
// then next() and each request made until next() says nothing is left.
import { wireForm } from './relayline';

/** A request the relay client should make next. */
export type RelayRequest =
  | { kind: 'nothing' }
  | { kind: 'write'; id: number; line: string }
  | { kind: 'read'; id: number; from: number };

/**
 * How the server answered a write: "stored" ("OK"), "answered" (another page without an
 * error), "malformed" (400), "gameClosed" (409 saying the game is closed, or giving no
 * reason), "lineRefused" (409 refusing this line alone), "noAnswer" (no reply, a cut one, an
 * error).
 */
export type RelayWriteReply =
  'stored' | 'answered' | 'malformed' | 'gameClosed' | 'lineRefused' | 'noAnswer';

/** Why a line given will never reach the relay; after "lineRefused" the next lines go on. */
export type RelayLineRefusal = 'malformed' | 'gameClosed' | 'notStored' | 'lineRefused';

/** A line given up, in wire form, with the reason. */
export interface RefusedRelayLine {
  line: string;
  reason: RelayLineRefusal;
  /** The server's own reason for a line it refused for itself, as it gave it. */
  serverReason?: string;
}

/** The start of a 409's reason (the X-Refusal header) whose game takes no more lines. */
const gameClosedPrefix = 'game closed: ';

/**
 * How a 409 counts by its reason: a reason that closes the game (or none, from a server that
 * gave none) closes it; any other refuses the one line it answers.
 */
export function conflictReply(reason: string): RelayWriteReply {
  return reason === '' || reason.startsWith(gameClosedPrefix) ? 'gameClosed' : 'lineRefused';
}

/** The write reply a status, body and refusal reason count as. */
export function writeReplyOf(status: number, body: string, refusal = ''): RelayWriteReply {
  if (status === 400) return 'malformed';
  if (status === 409) return conflictReply(refusal);
  if (status < 200 || status >= 300) return 'noAnswer';
  return body.trim() === 'OK' ? 'stored' : 'answered';
}

type LineState = 'waiting' | 'writing' | 'inDoubt';

interface Pending {
  line: string;
  serial: number;
  state: LineState;
  /** The write request waiting for its reply, while writing. */
  request: number;
  /** While in doubt: the first request number made after the write's reply. */
  doubtSince: number;
  /** While in doubt: whether the server answered the write with a page. */
  answered: boolean;
  unstoredAnswers: number;
  /** The round in which it was last written. */
  round: number;
}

export class RelayOutbox {
  /** Reads in a row that bring lines yet settle no doubt before the round ends. */
  static readonly maximumReadsWithoutProgress = 4;
  /** Answers to a write of a line the relay then does not hold before it is given up. */
  static readonly maximumUnstoredAnswers = 3;

  private readonly receivedLines: string[] = [];
  private pending: Pending[] = [];
  private unseen: { line: string; serial: number }[] = [];
  private refused: RefusedRelayLine[] = [];
  private nextSerial = 1;
  private nextRequest = 1;
  private request = 0;
  private urgentRequest = 0;
  private round = 0;
  private roundOver = true;
  private pollWanted = false;
  private readsWithoutProgress = 0;
  private sessionEnded = false;
  private gameClosed = false;

  /** Takes a line to be written after every line given before it. */
  give(line: string): void {
    const serial = this.nextSerial++;
    if (this.gameClosed) {
      this.refused.push({ line: wireForm(line), reason: 'gameClosed' });
      return;
    }
    this.pending.push({
      line: wireForm(line), serial, state: 'waiting', request: 0, doubtSince: 0,
      answered: false, unstoredAnswers: 0, round: -1,
    });
  }

  /** Starts a round; `poll` asks for a read of new lines even when no write is in doubt. */
  beginRound(poll: boolean): void {
    ++this.round;
    this.roundOver = false;
    this.pollWanted = poll;
    this.readsWithoutProgress = 0;
  }

  /** The next request of the round; nothing while one waits, after the round, or when idle. */
  next(): RelayRequest {
    if (this.sessionEnded || this.roundOver || this.request !== 0) return { kind: 'nothing' };
    // A write in doubt is settled by a read before anything else is written, so that no
    // later line can overtake it.
    if (this.pollWanted || this.anyInDoubt()) {
      const id = this.nextRequest++;
      this.request = id;
      return { kind: 'read', id, from: this.receivedLines.length };
    }
    const front = this.pending[0];
    if (!front || this.gameClosed || front.state !== 'waiting') return { kind: 'nothing' };
    if (front.round === this.round) {
      // Written once this round already: not asked again until the next round.
      this.roundOver = true;
      return { kind: 'nothing' };
    }
    const write = this.write(front);
    this.request = write.id;
    return write;
  }

  /** The last line given, written out of turn while another request waits (a closing page). */
  nextUrgent(): RelayRequest {
    const last = this.pending[this.pending.length - 1];
    if (this.sessionEnded || this.gameClosed || this.urgentRequest !== 0 || !last ||
        last.state !== 'waiting')
      return { kind: 'nothing' };
    const write = this.write(last);
    this.urgentRequest = write.id;
    return write;
  }

  /** The reply to write request `id`; `serverReason` is the reason a refusal gave. */
  writeAnswered(id: number, reply: RelayWriteReply, serverReason = ''): void {
    const ofRound = id !== 0 && id === this.request;
    if (!ofRound && (id === 0 || id !== this.urgentRequest)) return;
    if (ofRound) this.request = 0;
    else this.urgentRequest = 0;
    const written = this.pending.find((p) => p.state === 'writing' && p.request === id);
    // A read-back made meanwhile may already have shown the line.
    if (!written) return;
    switch (reply) {
      case 'stored':
        this.removePending(written.serial);
        return;
      case 'malformed':
        this.refuse(written.serial, 'malformed');
        return;
      case 'lineRefused':
        // Only this line: the game goes on, and so do the lines given after it.
        this.refuse(written.serial, 'lineRefused', serverReason);
        return;
      case 'gameClosed':
        this.gameClosed = true;
        this.refuse(written.serial, 'gameClosed');
        this.refuseWaitingWhenClosed();
        return;
      case 'answered':
      case 'noAnswer':
        written.state = 'inDoubt';
        written.answered = reply === 'answered';
        written.doubtSince = this.nextRequest;
        // A server that answered is up: its read-back can follow at once.
        if (reply === 'noAnswer' && ofRound) this.roundOver = true;
    }
  }

  /** The reply to read request `id`: the relay's lines from the asked number on. */
  readAnswered(id: number, lines: string[]): void {
    if (id === 0 || id !== this.request) return;
    this.request = 0;
    this.pollWanted = false;
    for (const line of lines) {
      this.receivedLines.push(line);
      this.notice(line);
    }
    if (lines.length === 0) {
      this.settleDoubts(id);
      return;
    }
    // Only a read that comes back empty proves a line in doubt absent.
    if (this.anyInDoubt() && ++this.readsWithoutProgress >= RelayOutbox.maximumReadsWithoutProgress)
      this.roundOver = true;
  }

  /** Read request `id` got no usable reply. */
  readFailed(id: number): void {
    if (id === 0 || id !== this.request) return;
    this.request = 0;
    this.roundOver = true;
  }

  /** The server refused a request for want of a live session: nothing is sent any more. */
  endSession(): void {
    this.sessionEnded = true;
    this.request = 0;
    this.urgentRequest = 0;
  }

  /** Every line read so far, in relay order, in wire form. */
  get received(): readonly string[] {
    return this.receivedLines;
  }
  /** Lines given that are not known to be stored and not given up. */
  get waiting(): number {
    return this.pending.length;
  }
  /** Whether the server ended the session. */
  get hasSessionEnded(): boolean {
    return this.sessionEnded;
  }
  /** Whether the server said the game takes no more lines. */
  get isGameClosed(): boolean {
    return this.gameClosed;
  }
  /** Whether a round started now would write a line at once. */
  hasLineToWriteNow(): boolean {
    if (this.sessionEnded || this.gameClosed || this.anyInDoubt()) return false;
    return this.pending.some((p) => p.state === 'waiting' && p.round < 0);
  }
  /** The lines given up since the last call, in order. */
  takeRefused(): RefusedRelayLine[] {
    const refused = this.refused;
    this.refused = [];
    return refused;
  }

  private write(line: Pending): { kind: 'write'; id: number; line: string } {
    const id = this.nextRequest++;
    line.state = 'writing';
    line.request = id;
    line.round = this.round;
    this.unseen.push({ line: line.line, serial: line.serial });
    return { kind: 'write', id, line: line.line };
  }

  private anyInDoubt(): boolean {
    return this.pending.some((p) => p.state === 'inDoubt');
  }

  private find(serial: number): Pending | undefined {
    return this.pending.find((p) => p.serial === serial);
  }

  private removePending(serial: number): void {
    this.pending = this.pending.filter((p) => p.serial !== serial);
  }

  private removeUnseen(serial: number): void {
    this.unseen = this.unseen.filter((u) => u.serial !== serial);
  }

  private refuse(serial: number, reason: RelayLineRefusal, serverReason = ''): void {
    const line = this.find(serial);
    if (line) {
      const refused: RefusedRelayLine = { line: line.line, reason };
      if (serverReason !== '') refused.serverReason = serverReason;
      this.refused.push(refused);
    }
    this.removePending(serial);
    this.removeUnseen(serial);
  }

  private notice(line: string): void {
    // Own lines reach the relay in the order written and the opponent's never equal them
    // (another player number), so the earliest unseen equal line is the one stored.
    const at = this.unseen.findIndex((u) => u.line === line);
    if (at < 0) return;
    const serial = this.unseen[at].serial;
    this.unseen.splice(at, 1);
    if (this.find(serial)) {
      this.removePending(serial);
      this.readsWithoutProgress = 0;
    }
  }

  private settleDoubts(id: number): void {
    const absent = this.pending.filter((p) => p.state === 'inDoubt' && p.doubtSince <= id);
    for (const line of absent) {
      this.removeUnseen(line.serial);
      this.readsWithoutProgress = 0;
      if (line.answered && ++line.unstoredAnswers >= RelayOutbox.maximumUnstoredAnswers) {
        this.refuse(line.serial, 'notStored');
        continue;
      }
      line.state = 'waiting';
    }
    this.refuseWaitingWhenClosed();
  }

  private refuseWaitingWhenClosed(): void {
    if (!this.gameClosed) return;
    for (const line of this.pending.filter((p) => p.state === 'waiting'))
      this.refuse(line.serial, 'gameClosed');
  }
}
