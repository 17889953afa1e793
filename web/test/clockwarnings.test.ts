// The low-time warnings at the game window's thresholds and in its words.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ClockWarner, clockWarningWords, warningSeconds } from '../src/clockwarnings';

test('each threshold is warned of once until the time climbs back well above it', () => {
  const warner = new ClockWarner();
  warner.reset(warningSeconds, 300000);
  const steps: [number, number][] = [
    [61000, 0], [60000, 60], [59000, 0],
    // An increment back above 1 minute, and down again: not warned twice.
    [64000, 0], [58000, 0],
    // A server reading that jumps past two thresholds says the nearer one.
    [9000, 10], [5000, 0],
    // Back above twice 30 s: the 30-second warning is ready again.
    [61000, 0], [30000, 30],
  ];
  for (const [left, passed] of steps) assert.equal(warner.check(left), passed, String(left));
  // A game that starts below a threshold is not warned of it.
  warner.reset([60, 30], 60000);
  assert.equal(warner.check(59000), 0);
  assert.equal(warner.check(30000), 30);
});

test('the warnings in the game window words', () => {
  assert.deepEqual(warningSeconds.map(clockWarningWords),
    ['Atenção: resta 1 minuto', 'Atenção: restam 30 segundos', 'Atenção: restam 10 segundos']);
  assert.equal(clockWarningWords(90), 'Atenção: restam 1 minuto e 30 segundos');
});
