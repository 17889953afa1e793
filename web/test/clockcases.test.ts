// The page's clock from tests/data/clock-cases.json, which the game window's and the
// server's clocks read too. The page counts only down from the server's readings; the games
// move by move are the programs' to count.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/clock-cases.json';
import { ClockWarner, clockWarningWords } from '../src/clockwarnings';
import { readClockReply } from '../src/serverreplies';
import { clockFace, durationWords, timesLeftAt } from '../src/timecontrol';

test('clock faces rounded down', () => {
  assert.ok(table.faces.length > 0);
  for (const c of table.faces) assert.equal(clockFace(c.ms), c.face, JSON.stringify(c));
});

test('durations and warnings in words', () => {
  for (const c of table.durations) assert.equal(durationWords(c.ms), c.words, JSON.stringify(c));
  for (const c of table.warnings) assert.equal(clockWarningWords(c.seconds), c.words, JSON.stringify(c));
});

test('server readings counted down', () => {
  assert.ok(table.countdowns.length > 0);
  for (const c of table.countdowns) {
    const reading = readClockReply(c.reply);
    assert.ok(reading, c.reply);
    assert.deepEqual(timesLeftAt(reading, reading.running, c.readAt, c.now), { whiteMs: c.white, blackMs: c.black }, JSON.stringify(c));
  }
});

test('warnings once for each threshold', () => {
  assert.ok(table.warners.length > 0);
  for (const c of table.warners) {
    const warner = new ClockWarner();
    warner.reset(c.thresholds, c.startMs);
    for (const [leftMs, passed] of c.checks) assert.equal(warner.check(leftMs), passed, `${JSON.stringify(c)} at ${leftMs}`);
  }
});
