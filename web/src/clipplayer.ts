// The recorded voice through Web Audio, for players without a screen reader: the desktop's
// clip sequences played one clip after another. A sequence said "now" (the cursor's square)
// cuts what is playing, as on the desktop; others wait their turn. A clip that cannot be
// fetched or decoded is left out, never retried in a loop.
import { clipFileName, clipsOf } from './clipfiles';

/** The longest wait: older sequences are dropped rather than heard long after their moment. */
const mostWaitingClips = 40;

export class ClipPlayer {
  private readonly context = new AudioContext();
  private readonly buffers = new Map<string, Promise<AudioBuffer | null>>();
  private queue: string[] = [];
  private playing: AudioBufferSourceNode | null = null;
  /** Whether a clip is playing or being fetched: one chain of clips at a time. */
  private running = false;
  /** Counts the cuts: a clip decoded after a cut must not start. */
  private generation = 0;

  /** Plays a clip sequence; with `now` what is playing or waiting is cut first. */
  play(sequence: string, now = false): void {
    if (now) {
      this.queue = [];
      ++this.generation;
      this.playing?.stop();
      this.playing = null;
      this.running = false;
    }
    this.queue.push(...clipsOf(sequence));
    if (this.queue.length > mostWaitingClips) this.queue.splice(0, this.queue.length - mostWaitingClips);
    if (!this.running) void this.next();
  }

  private async next(): Promise<void> {
    const clip = this.queue.shift();
    this.running = clip !== undefined;
    if (!clip) return;
    const generation = this.generation;
    const buffer = await this.load(clip);
    if (generation !== this.generation) return;
    if (!buffer) return this.next();
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    source.onended = () => {
      if (this.playing !== source) return;
      this.playing = null;
      void this.next();
    };
    this.playing = source;
    source.start();
  }

  private load(clip: string): Promise<AudioBuffer | null> {
    let buffer = this.buffers.get(clip);
    if (!buffer) {
      buffer = fetch(`/jogar/${clipFileName(clip)}`)
        .then((reply) => (reply.ok ? reply.arrayBuffer() : Promise.reject(new Error(String(reply.status)))))
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch(() => null);
      this.buffers.set(clip, buffer);
    }
    return buffer;
  }
}
