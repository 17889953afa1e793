// The engine's Web Worker as the page starts it: asked for by the tags of its two files, so
// that the browser keeps its 1.7 MiB between visits, and followed while it downloads.
import type { EnginePort } from './computerengine';

/** The content tags of stockfish.js and stockfish.wasm, set by the build (the server's ETag figures). */
declare const ENGINE_TAGS: { script: string; wasm: string };

/**
 * The worker script and, after "#", the WebAssembly it loads. Each address names its bytes
 * by their tag, so the server lets the browser keep them without asking again.
 */
export const engineScript =
  `/jogar/stockfish.js?v=${ENGINE_TAGS.script}#${encodeURIComponent(`/jogar/stockfish.wasm?v=${ENGINE_TAGS.wasm}`)}`;

/** Starts the engine's worker. It reports its download on a channel handed to it in a message. */
export function startEngineWorker(): EnginePort {
  const worker = new Worker(engineScript);
  const port = worker as unknown as EnginePort;
  port.followDownload = (heard) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event: MessageEvent) => {
      const fraction = Number(event.data?.percent);
      if (Number.isFinite(fraction)) heard(Math.min(Math.max(fraction, 0), 1));
    };
    worker.postMessage({ progressPort: channel.port2 }, [channel.port2]);
  };
  return port;
}
