// The puzzle record on the server, from tests/data/puzzle-record-cases.json, which the
// programs' tests read too; and the page's record walked through a server that fails, refuses
// and comes back, losing no outcome.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/puzzle-record-cases.json';
import { page, puzzleKeepBody, puzzleReadBody } from '../src/requestbodies';
import type { Reply } from '../src/serverclient';
import { ServerPuzzleRecord } from '../src/serverpuzzlerecord';
import { puzzleRefusal, readPuzzleStanding } from '../src/serverreplies';

test('puzzle record bodies and standings as the case file says', () => {
  assert.ok(table.bodies.length > 0 && table.standings.length > 0 && table.unreadable.length > 0);
  for (const c of table.bodies) {
    const body = c.act === 'ler' ? puzzleReadBody(c.code) : puzzleKeepBody(c.code, c.puzzle ?? '', c.solved ?? false);
    assert.equal(body, c.body, JSON.stringify(c));
  }
  for (const c of [...table.standings, ...table.readOnly]) assert.deepEqual(readPuzzleStanding(c.reply), c.standing, c.reply);
  for (const reply of table.unreadable) assert.equal(readPuzzleStanding(reply), null, reply);
  assert.deepEqual(puzzleRefusal, table.refusals);
});

const ok = (body: string): Reply => ({ status: 200, body, sessionRefused: false });
const noReply: Reply = { status: 0, body: '', sessionRefused: false };

/** The puzzle record page answering from a script; every body written down. */
class ScriptedServer {
  replies: Reply[] = [];
  bodies: string[] = [];
  async post(path: string, body: string): Promise<Reply> {
    assert.equal(path, page.puzzleRecord);
    this.bodies.push(body);
    return this.replies.shift() ?? noReply;
  }
}

test("the page's record reads the standing the server computes", async () => {
  const server = new ScriptedServer();
  const record = new ServerPuzzleRecord(server, 15);
  server.replies = [ok(table.standings[1].reply)];
  const standing = await record.load();
  assert.deepEqual(standing, { rating: 1687, provisional: false, outcomes: new Map([['1a2b3c4d', true], ['00ff0a9e', false]]) });
  assert.deepEqual(server.bodies, ['txtcod=15&act=ler&']);
  server.replies = [ok('1701\t80\t0\r\n1a2b3c4d:1,00ff0a9e:0,0badcafe:1\r\n')];
  assert.equal((await record.keep('0badcafe', true))?.rating, 1701);
  assert.equal(server.bodies[1], 'txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=1&');
});

test('an outcome the server did not take waits and goes first with the next call', async () => {
  const server = new ScriptedServer();
  const record = new ServerPuzzleRecord(server, 15);
  // No reply, then a flood refusal: both keep the outcome.
  server.replies = [noReply];
  assert.equal(await record.keep('0badcafe', false), null);
  server.replies = [{ status: 429, body: '', sessionRefused: false, refusal: puzzleRefusal.tooMany }];
  assert.equal(await record.keep('1a2b3c4d', true), null);
  assert.equal(record.waiting, 2);
  // A damaged reply is no standing either.
  server.replies = [ok('<html>erro</html>')];
  assert.equal(await record.load(), null);
  server.replies = [ok('1480\t300\t1\r\n0badcafe:0\r\n'), ok('1540\t280\t1\r\n0badcafe:0,1a2b3c4d:1\r\n')];
  server.bodies = [];
  const standing = await record.load();
  assert.equal(standing?.rating, 1540);
  assert.deepEqual(server.bodies, [
    'txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=0&',
    'txtcod=15&act=guardar&txtexercicio=1a2b3c4d&txtresolvido=1&',
  ], 'in the order played, and no read after them');
  assert.equal(record.waiting, 0);
});

test("a puzzle the server does not know is dropped, and the standing read", async () => {
  const server = new ScriptedServer();
  const record = new ServerPuzzleRecord(server, 15);
  server.replies = [{ status: 404, body: '', sessionRefused: false, refusal: puzzleRefusal.unknownPuzzle }, ok(table.standings[0].reply)];
  assert.equal((await record.keep('0badcafe', true))?.rating, 1500);
  assert.deepEqual(server.bodies, ['txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=1&', 'txtcod=15&act=ler&']);
  assert.equal(record.waiting, 0);
});
