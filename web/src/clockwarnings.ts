// The warnings a player hears as the own time left runs low, at the game window's thresholds
// and in its words ("Atenção: resta 1 minuto").
import { durationWords } from './timecontrol';

/** The thresholds the game window warns at when the player chose none: 1 minute, 30 s, 10 s. */
export const warningSeconds: readonly number[] = [60, 30, 10];

/** What the player hears as the time passes a threshold: "Atenção: restam 30 segundos". */
export function clockWarningWords(seconds: number): string {
  const left = durationWords(seconds * 1000);
  const one = left.startsWith('1 ') && !left.includes(' e ');
  return `Atenção: ${one ? 'resta' : 'restam'} ${left}`;
}

/**
 * Tells when the own time left passes a threshold, once for each: a threshold is ready again
 * once the time has climbed back above twice its value (an increment may do that), so that a
 * player whose time hovers at a threshold is not warned at every move.
 */
export class ClockWarner {
  private thresholds: { seconds: number; ready: boolean }[] = [];

  /** The thresholds and the time left at the start: thresholds already passed are not warned of. */
  reset(seconds: readonly number[], leftMs: number): void {
    this.thresholds = seconds.map((each) => ({ seconds: each, ready: leftMs > each * 1000 }));
  }

  /** The time left now; the threshold just passed, in seconds, or 0 (the smallest of several). */
  check(leftMs: number): number {
    let passed = 0;
    for (const threshold of this.thresholds) {
      const ms = threshold.seconds * 1000;
      if (threshold.ready && leftMs <= ms) {
        threshold.ready = false;
        if (passed === 0 || threshold.seconds < passed) passed = threshold.seconds;
      } else if (!threshold.ready && leftMs > 2 * ms) {
        threshold.ready = true;
      }
    }
    return passed;
  }
}
