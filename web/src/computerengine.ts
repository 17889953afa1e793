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
}

/** The longest the engine may stay silent, starting or searching (the longest search is 2 s). */
const engineSilenceMs = 20000;

/** The worker script, next to the page's own script; it loads stockfish.wasm beside it. */
export const engineScript = '/jogar/stockfish.js';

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
   * `failed` hears once of a worker that could not start or broke down: a script error, or
   * no start or no answer within `silenceMs` (an engine whose WebAssembly the browser refused
   * to compile stays silent rather than failing).
   */
  constructor(private readonly port: EnginePort, private readonly failed: () => void,
              private readonly silenceMs = engineSilenceMs) {
    port.onmessage = (event) => {
      if (typeof event.data !== 'string') return;
      if (event.data.trim() === 'uciok') {
        this.started = true;
        if (!this.waiting) this.setWatchdog(false);
      }
      const answer = readBestMove(event.data);
      if (!answer) return;
      if (this.stale > 0) --this.stale;
      else this.answer(answer);
    };
    port.onerror = () => this.breakDown();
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
      this.setWatchdog(true);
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
