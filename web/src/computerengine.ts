// The engine in a Web Worker: Stockfish built for WebAssembly (npm "stockfish", its small
// single-threaded build), served from /jogar/ with the page. One search at a time; the page
// waits for its answer without blocking, and a game left ends the worker.
import { ComputerLevel, EngineAnswer, readBestMove, searchLines } from './computerlevels';

/** What the engine needs of a worker: lines in, lines out (a fake one in the tests). */
export interface EnginePort {
  postMessage(line: string): void;
  onmessage: ((event: { data: unknown }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  terminate(): void;
  /** Has `heard` told the fraction (0 to 1) of the engine downloaded, as it arrives; absent when the worker cannot say. */
  followDownload?(heard: (fraction: number) => void): void;
}

/**
 * The longest the engine may stay silent once ready (the longest search is 2 s), and the
 * longest its download may go without a byte: a slow download goes on as long as it moves.
 */
const engineSilenceMs = 20000;

/** What the game asks of the engine. */
export interface MoveSource {
  /** The move in the position `fen` at `level`; null when the engine stopped or failed. */
  move(level: ComputerLevel, fen: string): Promise<EngineAnswer | null>;
  /** Ends the engine; a search under way answers null. */
  stop(): void;
}

export class ComputerEngine implements MoveSource {
  private waiting: ((answer: EngineAnswer | null) => void) | null = null;
  /** Searches given up whose "bestmove" is still to come: their answers are not this search's. */
  private stale = 0;
  /** Whether the worker broke down: every search answers null at once. */
  private broken = false;
  /** Whether the engine said it started ("uciok"). */
  private started = false;
  private watchdog: ReturnType<typeof setTimeout> | undefined;

  /**
   * `failed` hears once of a worker that could not start or broke down: a script error, a
   * download that stopped for `silenceMs`, or no start or no answer within `silenceMs` of
   * the last sign of life (an engine whose WebAssembly the browser refused to compile stays
   * silent rather than failing). The count for an answer starts when the engine is ready,
   * so a slow download never ends a game. `loading` hears the fraction downloaded as it
   * arrives, and 1 with `ready` once the engine has started.
   */
  constructor(private readonly port: EnginePort, private readonly failed: () => void,
              private readonly silenceMs = engineSilenceMs,
              loading: (fraction: number, ready: boolean) => void = () => {}) {
    port.onmessage = (event) => {
      if (typeof event.data !== 'string') return;
      if (event.data.trim() === 'uciok') {
        this.started = true;
        // A search asked for while the engine downloaded starts now.
        this.setWatchdog(this.waiting !== null);
        loading(1, true);
      }
      const answer = readBestMove(event.data);
      if (!answer) return;
      if (this.stale > 0) --this.stale;
      else this.answer(answer);
    };
    port.onerror = () => this.breakDown();
    port.followDownload?.((fraction) => {
      if (this.broken) return;
      if (this.started) return;
      this.setWatchdog(true);
      loading(fraction, false);
    });
    port.postMessage('uci');
    port.postMessage('ucinewgame');
    this.setWatchdog(true);
  }

  move(level: ComputerLevel, fen: string): Promise<EngineAnswer | null> {
    if (this.broken) return Promise.resolve(null);
    if (this.waiting) {
      this.answer(null);
      ++this.stale;
      this.port.postMessage('stop');
    }
    return new Promise((resolve) => {
      this.waiting = resolve;
      for (const line of searchLines(level, fen)) this.port.postMessage(line);
      // Until the engine is ready, the download's own count goes on.
      if (this.started) this.setWatchdog(true);
    });
  }

  stop(): void {
    this.shutDown();
  }

  /** Ends the worker; a search under way answers nothing. */
  private shutDown(): void {
    this.broken = true;
    this.setWatchdog(false);
    this.answer(null);
    this.port.terminate();
  }

  private answer(answer: EngineAnswer | null): void {
    const done = this.waiting;
    this.waiting = null;
    if (this.started) this.setWatchdog(false);
    done?.(answer);
  }

  private setWatchdog(on: boolean): void {
    clearTimeout(this.watchdog);
    this.watchdog = on ? setTimeout(() => this.breakDown(), this.silenceMs) : undefined;
  }

  private breakDown(): void {
    if (this.broken) return;
    this.shutDown();
    this.failed();
  }
}
