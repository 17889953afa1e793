// The rematch on the page: heard once by both players, accepted by its key's command, made
// with the colours swapped, and every refusal said in words.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { rematchStateWords, rematchWords } from '../src/offerwords';
import type { Seat } from '../src/onlinegame';
import { PageRematch, readRematchReply } from '../src/rematch';
import type { Reply } from '../src/serverclient';
import { noClock } from '../src/timecontrol';

/** The rematch page, answering from a script; every body written down. */
class ScriptedServer {
  replies: Reply[] = [];
  bodies: string[] = [];
  async post(path: string, body: string): Promise<Reply> {
    assert.equal(path, '/xadrez/chrevanche.asp');
    this.bodies.push(body);
    return this.replies.shift() ?? { status: 200, body: '0|0', sessionRefused: false };
  }
}

const ok = (body: string): Reply => ({ status: 200, body, sessionRefused: false });
const seat: Seat = { playerNumber: 0, game: 7, ownCode: 15, opponentCode: 16, ownName: 'Eu', opponentName: 'Outro', control: noClock };

function newRematch() {
  const server = new ScriptedServer();
  const said: string[] = [];
  const made: Seat[] = [];
  const rematch = new PageRematch(seat, server, (text) => said.push(text), (next) => made.push(next), () => {}, false);
  return { server, said, made, rematch };
}

test('the rematch page replies read as the server writes them', () => {
  assert.deepEqual(readRematchReply('3|77'), { state: 3, game: 77 });
  assert.deepEqual(readRematchReply('0|0\n'), { state: 0, game: 0 });
  for (const bad of ['', '3|0', '7|1', 'x|1', '1|', '<html>']) assert.equal(readRematchReply(bad), null, bad);
});

test("the opponent's offer is heard once and accepted: the rematch has the colours swapped", async () => {
  const { server, said, made, rematch } = newRematch();
  server.replies = [ok('2|0'), ok('2|0'), ok('3|77')];
  await rematch.read();
  await rematch.read();
  assert.deepEqual(said, [rematchStateWords(2, 'Outro', false)]);
  assert.ok(rematch.offeredToPlayer);
  await rematch.offerOrAccept();
  assert.equal(server.bodies.at(-1), 'txtcod=7.txt&txtid=1&txtact=aceitar&');
  assert.equal(said.at(-1), 'Revanche aceita. Você joga com as pretas.');
  assert.equal(made.length, 1);
  assert.equal(made[0].playerNumber, 1);
  assert.equal(made[0].game, 77);
  assert.equal(rematch.isOpen, false);
  await rematch.offerOrAccept();
  assert.equal(said.at(-1), rematchWords.notNow);
});

test('an offer declined, lapsed, refused or left is said', async () => {
  const { server, said, rematch } = newRematch();
  server.replies = [ok('1|0')];
  await rematch.offerOrAccept();
  assert.equal(server.bodies.at(-1), 'txtcod=7.txt&txtid=1&txtact=propor&');
  assert.equal(said.at(-1), 'Proposta de revanche enviada a Outro.');
  server.replies = [ok('4|0')];
  await rematch.read();
  assert.equal(said.at(-1), 'Revanche recusada.');
  server.replies = [{ status: 409, body: '', sessionRefused: false, refusal: 'the caller offered a rematch already' }];
  await rematch.offerOrAccept();
  assert.equal(said.at(-1), 'Você já propôs uma revanche nesta partida.');
  server.replies = [ok('5|0')];
  await rematch.read();
  assert.equal(said.at(-1), 'A proposta de revanche expirou.');
  server.replies = [{ status: 0, body: '', sessionRefused: false }];
  await rematch.offerOrAccept();
  assert.equal(said.at(-1), rematchWords.notSent);
  server.replies = [ok('6|0')];
  await rematch.read();
  assert.equal(said.at(-1), 'Outro saiu.');
  assert.equal(rematch.isOpen, false);
});
