// The wire texts of tests/data/wire-cases.json, which the programs' tests read too.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/wire-cases.json';
import {
  abandonLine, drawAcceptedLine, drawOfferLine, mateLine, parseRelayLine, playLine, promotionLine, takebackAnswerLine,
  takebackRequestLine,
} from '../src/relayline';
import { readRematchReply } from '../src/rematch';
import {
  cancelBody, clockBody, gameEndBody, interruptBody, inviteBody, loginBody, pingBody, pollBody, rematchBody, relayReadBody,
  relayWriteTakebackBody, startBody, timeOverBody,
} from '../src/requestbodies';
import { readClockReply, readGameReply, readPresenceLine } from '../src/serverreplies';
import { formatTimeControl, noClock, readTimeControl, timeControlChoices, timeControlWords } from '../src/timecontrol';

const running = { none: 0, white: 1, black: 2 } as const;
const control = (wire: unknown) => readTimeControl(String(wire)) ?? noClock;

test('clock replies, fields after the fourth ignored', () => {
  assert.ok(table.clockReplies.length > 0);
  for (const c of table.clockReplies) {
    const clock = readClockReply(c.reply);
    const reading = clock && { control: formatTimeControl(clock), whiteMs: clock.whiteMs, blackMs: clock.blackMs, running: running[clock.running] };
    assert.deepEqual(reading, c.reading, JSON.stringify(c));
  }
});

test('time controls read and written back, and the choices offered', () => {
  for (const c of table.timeControls) {
    const read = readTimeControl(c.wire);
    assert.equal(read && formatTimeControl(read), c.back, JSON.stringify(c));
  }
  assert.deepEqual(timeControlChoices.map((choice) => ({ words: timeControlWords(choice), wire: formatTimeControl(choice) })),
    table.timeControlChoices);
});

test('presence lines', () => {
  for (const c of table.presenceLines) {
    const entry = readPresenceLine(c.line);
    assert.deepEqual({ ...entry, control: formatTimeControl(entry.control) },
      { code: c.code, name: c.name, state: c.state, game: c.game, control: c.control, rated: c.rated ?? false, rating: '' }, JSON.stringify(c));
  }
});

test('relay lines read and written', () => {
  for (const c of table.relayLines) assert.deepEqual(parseRelayLine(c.line), c.read, JSON.stringify(c));
  const writers: Record<string, (...args: never[]) => string> = {
    play: playLine, mate: mateLine, drawOffer: drawOfferLine, drawAccepted: drawAcceptedLine, abandon: abandonLine, promotion: promotionLine,
    takebackRequest: takebackRequestLine,
    takebackAccepted: (player: never) => takebackAnswerLine(player, true),
    takebackDeclined: (player: never) => takebackAnswerLine(player, false),
  };
  for (const c of table.writtenLines) assert.equal(writers[c.kind](...(c.args as never[])), c.line, JSON.stringify(c));
});

test('request bodies', () => {
  const a = (c: { args: (string | number | boolean)[] }, i: number) => c.args[i] as never;
  const makers: Record<string, (c: { args: (string | number | boolean)[] }) => string> = {
    login: (c) => loginBody(a(c, 0), a(c, 1)),
    ping: (c) => pingBody(a(c, 0), a(c, 1)),
    relayRead: (c) => relayReadBody(a(c, 0), a(c, 1), a(c, 2)),
    invite: (c) => inviteBody(a(c, 0), a(c, 1), control(c.args[2]), c.args[3] === true),
    cancel: (c) => cancelBody(a(c, 0)),
    start: (c) => startBody(a(c, 0), a(c, 1), control(c.args[2]), c.args[3] === true),
    gameEnd: (c) => gameEndBody(a(c, 0), a(c, 1), a(c, 2)),
    poll: (c) => pollBody(a(c, 0), a(c, 1)),
    clock: (c) => clockBody(a(c, 0), a(c, 1)),
    interrupt: (c) => interruptBody(a(c, 0), a(c, 1)),
    timeOver: (c) => timeOverBody(a(c, 0), a(c, 1), a(c, 2), a(c, 3)),
    relayWriteTakeback: (c) => relayWriteTakebackBody(a(c, 0), a(c, 1)),
    rematch: (c) => rematchBody(a(c, 0), a(c, 1), a(c, 2)),
  };
  for (const c of table.bodies) assert.equal(makers[c.kind](c), c.body, JSON.stringify(c));
});

test('rematch page replies', () => {
  for (const c of table.rematchReplies) assert.deepEqual(readRematchReply(c.reply), c.read, JSON.stringify(c));
});

test('game poll replies', () => {
  assert.ok(table.gameReplies.length > 0);
  for (const c of table.gameReplies) assert.deepEqual(readGameReply(c.reply), c.read, JSON.stringify(c));
});
