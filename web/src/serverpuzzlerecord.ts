// The puzzle record of a logged-in player, kept by the server, which computes the rating: the
// page only reads the standing and reports outcomes. An outcome the server has not taken yet
// waits here and goes first with the next call, so a dropped connection loses none.
import type { PuzzleRecordStore, PuzzleStanding } from './puzzlerecord';
import { page, puzzleKeepBody, puzzleReadBody } from './requestbodies';
import type { Reply } from './serverclient';
import { puzzleRefusal, readPuzzleStanding } from './serverreplies';

/** The part of the server client the record uses. */
export interface PuzzleServer {
  post(path: string, body: string): Promise<Reply>;
}

/** One outcome the server has not taken yet. */
interface PendingOutcome {
  puzzleId: string;
  solved: boolean;
}

export class ServerPuzzleRecord implements PuzzleRecordStore {
  private readonly pending: PendingOutcome[] = [];

  constructor(private readonly server: PuzzleServer, private readonly code: number) {}

  /** How many outcomes wait for the server. */
  get waiting(): number {
    return this.pending.length;
  }

  async load(): Promise<PuzzleStanding | null> {
    const sent = await this.sendPending();
    if (sent === 'unreachable') return null;
    return sent ?? this.standingOf(await this.server.post(page.puzzleRecord, puzzleReadBody(this.code)));
  }

  async keep(puzzleId: string, solved: boolean): Promise<PuzzleStanding | null> {
    this.pending.push({ puzzleId, solved });
    const sent = await this.sendPending();
    if (sent === 'unreachable') return null;
    return sent ?? this.load();
  }

  /**
   * Sends the waiting outcomes in the order played: the standing after the last one taken,
   * undefined when none was, 'unreachable' when one could not be sent (it and the later ones
   * wait for the next call). An outcome of a puzzle the server does not know is dropped: it
   * never will.
   */
  private async sendPending(): Promise<PuzzleStanding | undefined | 'unreachable'> {
    let standing: PuzzleStanding | undefined;
    while (this.pending.length > 0) {
      const { puzzleId, solved } = this.pending[0];
      const reply = await this.server.post(page.puzzleRecord, puzzleKeepBody(this.code, puzzleId, solved));
      if (reply.status === 404 && reply.refusal === puzzleRefusal.unknownPuzzle) {
        this.pending.shift();
        continue;
      }
      const read = this.standingOf(reply);
      if (!read) return 'unreachable';
      this.pending.shift();
      standing = read;
    }
    return standing;
  }

  private standingOf(reply: Reply): PuzzleStanding | null {
    const read = reply.status === 200 ? readPuzzleStanding(reply.body) : null;
    return read && { rating: read.rating, provisional: read.provisional, outcomes: new Map(read.outcomes) };
  }
}
