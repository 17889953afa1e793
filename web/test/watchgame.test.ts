// Watching a game on the page, against the spectators' page in memory: the moves so far put
// on the board quietly, each new move said, the ending told once about both players, every
// attempt to play refused in words, and nothing sent but reads; the state replies and the
// endings' words as tests/data/watch-cases.json pins them for the game window too.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/watch-cases.json';
import { endingText, watchedEndingWords, watchedTakebackWords, WatchedEnd } from '../src/endings';
import type { Reply } from '../src/serverclient';
import { squareOfName as sq } from '../src/squares';
import { readWatchState, WatchGame, watchRefusalEnds, watchRefusalWords } from '../src/watchgame';

class FakeWatchPage {
  relay: string[] = [];
  state = 'jogando||';
  bodies: string[] = [];
  status = 200;
  refusal = '';
  /** Replies of reads that fail on the way, given before any other. */
  failures: Reply[] = [];

  async post(path: string, body: string): Promise<Reply> {
    this.bodies.push(`${path} ${body}`);
    const failure = this.failures.shift();
    if (failure) return failure;
    if (this.status !== 200) return refusal(this.status, this.refusal);
    const field = (name: string) => new URLSearchParams(body).get(name) ?? '';
    if (field('act') === 'lances') {
      const lines = this.relay.slice(Number(field('indexpos')));
      return { status: 200, body: lines.length ? lines.join('<BR>') : '<NOT>', sessionRefused: false };
    }
    if (field('act') === 'estado') return { status: 200, body: this.state, sessionRefused: false };
    return { status: 200, body: 'OK', sessionRefused: false };
  }
}

/** A refusal as the client reads it. */
function refusal(status: number, reason: string): Reply {
  return { status, body: '', sessionRefused: status === 403 && reason === 'no valid session for this request', refusal: reason };
}

function watch(relay: string[]) {
  const server = new FakeWatchPage();
  server.relay = relay;
  const said: string[] = [];
  const events = { say: (t: string) => said.push(t), changed: () => {}, choosePromotion: () => {} };
  const game = new WatchGame({ game: 42, whiteName: 'Ana', blackName: 'Bia' }, server, events, 0);
  return { server, said, game };
}

test('the moves so far are put on the board quietly, then each new move is said', async () => {
  const { server, said, game } = watch(['Brancas=Ana', 'Pretas=Bia', '0-PLAY-E2E4-1', '1-PLAY-E7E5-1']);
  await game.readLines();
  assert.equal(game.board.history().length, 2);
  assert.deepEqual(said, [`${endingText('WatchingStart').replace('%1', 'Ana').replace('%2', 'Bia')} ${endingText('WatchedWhiteTurn')}`]);
  server.relay.push('0-PLAY-G1F3-1');
  await game.readLines();
  assert.deepEqual(said.slice(1), ['jogada cavalo branco de G1 até F3']);
  server.relay.push('1-PLAY-B8C6-1');
  await game.readLines();
  assert.equal(game.board.history().length, 4);
  for (const body of server.bodies) assert.match(body, /^\/xadrez\/assistir\.asp txtcod=42&act=(lances|estado)&indexpos=\d+&$/);
});

test('a promotion waits for its piece\'s line', async () => {
  const { server, game } = watch(['0-PLAY-E2E4-1', '1-PLAY-D7D5-1', '0-PLAY-E4D5-1', '1-PLAY-C7C6-1', '0-PLAY-D5C6-1',
    '1-PLAY-G8F6-1', '0-PLAY-C6B7-1', '1-PLAY-E7E6-1', '0-PLAY-B7A8-1']);
  await game.readLines();
  assert.equal(game.board.get('b7')?.type, 'p');
  server.relay.push('0-PROMOTION-1-n-');
  await game.readLines();
  assert.equal(game.board.get('a8')?.type, 'n');
  assert.equal(game.board.turn(), 'b');
});

test('moves taken back by consent leave the board as the players have it', async () => {
  const { server, said, game } = watch(['0-PLAY-E2E4-1', '1-PLAY-D7D5-1', '0-PLAY-E4D5-1', '1-PLAY-C7C6-1',
    '0-PLAY-D5C6-1', '1-PLAY-G8F6-1', '0-PLAY-C6B7-1', '1-PLAY-E7E6-1', '0-PLAY-B7A8-1', '0-PROMOTION-1-n-',
    '0-VOLTAR-', '1-ACEITOVOLTAR-', '0-PLAY-B7A8-1', '0-PROMOTION-1-b-', '1-PLAY-F8E7-1', '1-VOLTAR-',
    '0-RECUSOVOLTAR-', '0-ACEITOVOLTAR-', '0-PLAY-G1F3-1', '0-VOLTAR-']);
  await game.readLines();
  assert.equal(game.board.get('a8')?.type, 'b', 'the piece chosen after the knight was taken back');
  assert.equal(game.board.get('e7')?.type, 'b', 'the declined request kept the move');
  assert.equal(game.board.get('f3')?.type, 'n');
  assert.equal(said.length, 1, 'only the start is said');
  // The request open when the spectator came is answered now.
  server.relay.push('1-ACEITOVOLTAR-');
  await game.readLines();
  assert.equal(game.board.get('f3'), undefined);
  assert.equal(game.board.get('g1')?.type, 'n');
  assert.equal(game.board.get('a8')?.type, 'b');
  assert.equal(said.at(-1), watchedTakebackWords(true, 'Ana', 'Bia'));
  server.relay.push('1-ACEITOVOLTAR-', '0-PLAY-B1C3-1');
  await game.readLines();
  assert.equal(game.board.get('e7')?.type, 'b', 'a second answer takes nothing back');
  assert.equal(game.board.get('c3')?.type, 'n', 'play goes on from the position before');
});

test('takebacks are told as the game window tells them', () => {
  assert.ok(table.takebacks.length > 0);
  for (const c of table.takebacks) assert.equal(watchedTakebackWords(c.moverWhite, 'Ana', 'Bia'), c.text, JSON.stringify(c));
});

test('every way to play or send is refused in words, and sends nothing', async () => {
  const { server, said, game } = watch(['0-PLAY-E2E4-1']);
  await game.readLines();
  const sent = server.bodies.length;
  said.length = 0;
  assert.deepEqual(game.whyNotNow(), { text: endingText('WatchingRefusal') });
  game.playOwn(sq('e7'), sq('e5'));
  game.offerDraw();
  game.acceptDraw();
  game.resign();
  assert.deepEqual(said, Array(4).fill(endingText('WatchingRefusal')));
  assert.equal(server.bodies.length, sent);
  assert.equal(game.board.history().length, 1);
});

test('each ending is told once, from the lines or the state', async () => {
  const cases: [string[], string, string][] = [
    [['0-PLAY-F2F3-1', '1-PLAY-E7E5-1', '0-PLAY-G2G4-1', '1-PLAY-D8H4-1', '0-MATE-'], 'fim|2|',
      watchedEndingWords('Mate', true, 'Ana', 'Bia')],
    [['0-PLAY-E2E4-1', '1-ABANDON-'], 'fim|1|', watchedEndingWords('Resigned', false, 'Ana', 'Bia')],
    [['0-PLAY-E2E4-1'], 'fim|1|tempo|600+0|500000|0|0', watchedEndingWords('TimeOut', false, 'Ana', 'Bia', '1')],
    [['0-PLAY-E2E4-1'], 'interrompida|1|', watchedEndingWords('Interrupted', true, 'Ana', 'Bia')],
  ];
  for (const [lines, state, words] of cases) {
    const { server, said, game } = watch([]);
    await game.readLines();
    server.relay = lines;
    server.state = state;
    await game.readLines();
    await game.readState();
    await game.readState();
    assert.equal(game.over, true, words);
    assert.equal(said.filter((text) => text === words).length, 1, `${words} in ${JSON.stringify(said)}`);
    assert.equal(game.endingWords, words);
  }
});

test('a refusal is said once; leaving frees the seat', async () => {
  const { server, said, game } = watch([]);
  server.status = 409;
  server.refusal = 'the game has all the spectators it takes';
  await game.readLines();
  await game.readLines();
  assert.deepEqual(said, [endingText('WatchRefusedFull')]);
  server.status = 200;
  game.stop();
  assert.equal(server.bodies.at(-1), '/xadrez/assistir.asp txtcod=42&act=sair&indexpos=0&');
});

test('state replies read as the game window reads them', () => {
  assert.ok(table.states.length > 0);
  for (const c of table.states) {
    const state = readWatchState(c.reply);
    assert.equal(state !== null, c.valid, JSON.stringify(c));
    if (!state) continue;
    assert.equal(state.stage, c.stage, JSON.stringify(c));
    assert.equal(state.result, c.result, JSON.stringify(c));
    assert.equal(state.reason, c.reason, JSON.stringify(c));
    assert.equal(state.clock !== null, c.clock !== '', JSON.stringify(c));
  }
});

test('each watched ending in the words the game window says', () => {
  assert.ok(table.endings.length > 0);
  for (const c of table.endings)
    assert.equal(watchedEndingWords(c.end as WatchedEnd, c.white, 'Ana', 'Bia', c.detail), c.text, JSON.stringify(c));
});

test('only a game or seat gone for good stops the reads; each refusal is said once', async () => {
  assert.ok(table.refusals.length > 0);
  for (const c of table.refusals) {
    const reply = refusal(c.status, c.refusal);
    assert.equal(watchRefusalWords(reply), c.text, JSON.stringify(c));
    assert.equal(watchRefusalEnds(reply), c.ends, JSON.stringify(c));
    const { server, said, game } = watch([]);
    server.status = c.status;
    server.refusal = c.refusal;
    for (let read = 0; read < 3; ++read) await game.readLines();
    assert.deepEqual(said, [c.text], JSON.stringify(c));
    assert.equal(game.over, c.ends, JSON.stringify(c));
    if (c.ends) assert.equal(game.endingWords, c.text);
  }
});

test('reads failing for long are said once, and their return before the moves missed meanwhile', async (t) => {
  const { server, said, game } = watch(['0-PLAY-E2E4-1']);
  await game.readLines();
  said.length = 0;
  let now = Date.now();
  t.mock.method(Date, 'now', () => now);
  // A server gone, a proxy's error page, a page that is no relay reply: 70 s of them.
  const failures: Reply[] = [{ status: 0, body: '', sessionRefused: false }, { status: 502, body: '<html>502</html>', sessionRefused: false },
    { status: 200, body: '<html>erro</html>', sessionRefused: false }];
  for (let i = 0; i < 8; ++i) {
    server.failures.push(failures[i % 3]);
    now += 10000;
    await game.readLines();
    assert.equal(said.length, i < 3 ? 0 : 1, `after ${(i + 1) * 10} s`);
  }
  assert.deepEqual(said, [endingText('ConnectionLost')]);
  assert.equal(game.over, false);
  server.relay.push('1-PLAY-E7E5-1', '0-PLAY-G1F3-1');
  await game.readLines();
  assert.deepEqual(said, [endingText('ConnectionLost'), endingText('ConnectionBack'),
    'jogada peão preto de E7 até E5', 'jogada cavalo branco de G1 até F3']);
  await game.readLines();
  assert.equal(said.length, 4, 'the return is said once');
});

