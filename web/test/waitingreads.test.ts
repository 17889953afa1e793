// The page's waiting reads against a server in memory that holds them: a line that comes
// during the wait is said at once, a wait that ends brings the next wait, a cut read is made
// again at once and then after growing pauses, the player's move cuts the wait and goes out
// at once, news of the game pages polls them, and a server that refuses waits is polled.
// Every relay line is read once: none lost, none said twice.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import pacingCases from '../../tests/data/wait-pacing-cases.json';
import { endingText } from '../src/endings';
import { OnlineGame, Seat } from '../src/onlinegame';
import { relayReadBody } from '../src/requestbodies';
import { Reply, RequestOptions, ServerClient } from '../src/serverclient';
import { squareOfName as sq } from '../src/squares';
import { noClock } from '../src/timecontrol';
import { heldTimeoutMs, retryDelayMs, WaitPacing } from '../src/waitingread';

const relayRead = '/includes/rec.asp';
const poll = '/xadrez/chgetlance.asp';
const ok = (body: string, gameNews = false): Reply => ({ status: 200, body, sessionRefused: false, gameNews });

/** A relay whose waiting reads are held until a line comes, the wait is ended, or the page cuts them. */
class HoldingServer {
  relay: string[] = [];
  /** Each request as path and body. */
  requests: { path: string; body: string }[] = [];
  /** Replaces the reply to a request (undefined: the relay's own). */
  answer: ((path: string, body: string) => Reply | undefined) | undefined;
  private held: { from: number; resolve: (reply: Reply) => void }[] = [];

  async post(path: string, body: string, _keepalive = false, options: RequestOptions = {}): Promise<Reply> {
    this.requests.push({ path, body });
    const replaced = this.answer?.(path, body);
    if (replaced) return replaced;
    const field = (name: string) => new URLSearchParams(body).get(name) ?? '';
    if (path === '/includes/env.asp') {
      // The msg field, without the field after it that says the page understands the takeback lines.
      this.add(body.slice(body.indexOf('&msg=') + 5).replace(/&voltar=1$/, ''));
      return ok('OK');
    }
    if (path !== relayRead) return ok('');
    const from = Number(field('indexpos'));
    if (this.relay.length > from || field('espera') === '') return ok(this.linesFrom(from));
    return new Promise((resolve) => {
      const read = { from, resolve };
      this.held.push(read);
      options.signal?.addEventListener('abort', () => {
        this.held = this.held.filter((other) => other !== read);
        resolve({ status: 0, body: '', sessionRefused: false });
      });
    });
  }

  /** A line stored: the reads held for it are answered. */
  add(line: string): void {
    this.relay.push(line);
    const woken = this.held;
    this.held = [];
    for (const read of woken) read.resolve(ok(this.linesFrom(read.from)));
  }

  /** Every held read's wait ends with nothing new, or with `reply`. */
  endWaits(reply: Reply = ok('<NOT>')): void {
    const woken = this.held;
    this.held = [];
    for (const read of woken) read.resolve(reply);
  }

  get holding(): number {
    return this.held.length;
  }

  /** The relay reads made, as the index each asked from and whether it waited. */
  reads(): string[] {
    return this.requests.filter((r) => r.path === relayRead)
      .map((r) => `${new URLSearchParams(r.body).get('indexpos')}${r.body.includes('&espera=25') ? ' held' : ''}`);
  }

  count(path: string): number {
    return this.requests.filter((r) => r.path === path).length;
  }

  private linesFrom(from: number): string {
    const lines = this.relay.slice(from);
    return lines.length ? lines.join('<BR>') : '<NOT>';
  }
}

/** A game that follows the relay on its own, as the page runs it; `answer` replaces replies from the start. */
function following(playerNumber: number, answer?: HoldingServer['answer'], control = noClock) {
  const server = new HoldingServer();
  server.answer = answer;
  const said: string[] = [];
  const seat: Seat = { playerNumber, game: 7, ownCode: 15 + playerNumber, opponentCode: 16 - playerNumber, ownName: 'Eu', opponentName: 'Outro', control };
  const game = new OnlineGame(seat, server, { say: (t: string) => said.push(t), changed: () => {}, choosePromotion: () => {} });
  game.start();
  return { server, said, game };
}

/** Lets every request and answer under way run (not a timer: those may be mocked). */
async function flush(): Promise<void> {
  for (let i = 0; i < 20; ++i) await new Promise((resolve) => setImmediate(resolve));
}

test('the waiting read asks for the wait last, as the server reads it', () => {
  assert.equal(relayReadBody('\\xadrez\\games\\7.txt', 3, 25), 'arq=\\xadrez\\games\\7.txt&indexpos=3&espera=25');
  assert.equal(relayReadBody('\\xadrez\\games\\7.txt', 3), 'arq=\\xadrez\\games\\7.txt&indexpos=3');
});

test('a line that comes during the wait is said at once, and the next wait asks from after it', async () => {
  const { server, said, game } = following(1);
  await flush();
  // Black's page wrote the names; the wait brought them back, and holds now.
  assert.deepEqual(server.reads(), ['0 held', '2 held']);
  assert.equal(server.holding, 1);
  said.length = 0;
  server.add('0-PLAY-E2E4-100');
  await flush();
  assert.deepEqual(said, ['jogada peão branco de E2 até E4']);
  assert.deepEqual(server.reads(), ['0 held', '2 held', '3 held']);
  assert.equal(server.count(poll), 0, 'no game poll');
  game.stop();
  await flush();
  assert.equal(server.holding, 0);
});

test('a wait held to its end brings the next at once; reads answered early with nothing, as for another tab, are paced', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout', 'setInterval', 'Date'] });
  const { server, said, game } = following(0);
  await flush();
  said.length = 0;
  t.mock.timers.tick(25000);
  server.endWaits();
  await flush();
  assert.deepEqual(server.reads(), ['0 held', '0 held']);
  // Another tab of the player takes the read's place: the server answers it at once.
  server.endWaits();
  await flush();
  assert.equal(server.reads().length, 3, 'once at once');
  server.endWaits();
  await flush();
  assert.equal(server.reads().length, 3, 'then not in a loop');
  t.mock.timers.tick(1000);
  await flush();
  assert.equal(server.reads().length, 4, 'but after a pause');
  // A line brought ends the pauses: the next read, and the next after one answered early, go at once.
  server.add('Pretas=Outro');
  await flush();
  server.endWaits();
  await flush();
  assert.deepEqual(server.reads().slice(4), ['1 held', '1 held']);
  assert.deepEqual(said, []);
  game.stop();
});

test("the player's move cuts the wait and is written at once; each line is read once", async () => {
  const { server, said, game } = following(0);
  await flush();
  said.length = 0;
  game.playOwn(sq('e2'), sq('e4'));
  await flush();
  assert.equal(server.relay.length, 1);
  assert.match(server.relay[0], /^0-PLAY-E2E4-[0-9]+$/);
  assert.deepEqual(server.requests.map((r) => r.path), [relayRead, '/includes/env.asp', relayRead, relayRead]);
  assert.deepEqual(server.reads(), ['0 held', '0 held', '1 held']);
  server.add('1-PLAY-E7E5-100');
  await flush();
  server.endWaits();
  await flush();
  assert.deepEqual(said, ['jogada peão branco de E2 até E4', 'jogada peão preto de E7 até E5']);
  assert.deepEqual(server.relay.map((line) => line.slice(0, 11)), ['0-PLAY-E2E4', '1-PLAY-E7E5']);
  assert.deepEqual(server.reads().slice(-2), ['2 held', '2 held']);
  game.stop();
});

test('a cut wait is made again at once, then after growing pauses; a long outage is said once', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout', 'setInterval', 'Date'] });
  const { server, said, game } = following(0);
  await flush();
  said.length = 0;
  // The proxy cuts the held read, then the server is gone.
  server.answer = (path) => (path === relayRead ? { status: 0, body: '', sessionRefused: false } : undefined);
  server.endWaits({ status: 0, body: '', sessionRefused: false });
  await flush();
  const counts = [server.count(relayRead)];
  for (const pause of [1000, 2000, 4000, 8000, 15000, 15000]) {
    t.mock.timers.tick(pause - 1);
    await flush();
    assert.equal(server.count(relayRead), counts.at(-1), `not before ${pause} ms`);
    t.mock.timers.tick(1);
    await flush();
    counts.push(server.count(relayRead));
  }
  // The first wait, its retry at once, then one after each pause.
  assert.deepEqual(counts, [2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(said, [endingText('ConnectionLost')]);
  // The server is back: the next try waits again, from the same line.
  server.answer = undefined;
  t.mock.timers.tick(15000);
  await flush();
  assert.equal(server.holding, 1);
  assert.ok(server.reads().every((read) => read === '0 held'));
  server.add('1-PLAY-E7E5-100');
  await flush();
  assert.deepEqual(said, [endingText('ConnectionLost'), endingText('ConnectionBack'),
    'O adversário enviou uma jogada que não vale aqui: E7E5. Ela foi ignorada.']);
  game.stop();
});

test('pauses between tries: the second at once, then doubling up to 15 s', () => {
  assert.deepEqual([1, 2, 3, 4, 5, 6, 7, 20].map(retryDelayMs), [0, 1000, 2000, 4000, 8000, 15000, 15000, 15000]);
});

test('a server that refuses the wait (429, 400) is polled as the game window polls it', async (t) => {
  for (const status of [429, 400]) {
    t.mock.timers.enable({ apis: ['setTimeout', 'setInterval'] });
    const { server, game } = following(0, (path, body) =>
      (path === relayRead && body.includes('espera') ? { status, body: '', sessionRefused: false } : undefined));
    await flush();
    assert.deepEqual(server.reads(), ['0 held'], `${status}`);
    t.mock.timers.tick(1000);
    await flush();
    assert.deepEqual(server.reads(), ['0 held', '0'], `${status}: a plain read a second later`);
    for (let second = 0; second < 4; ++second) {
      t.mock.timers.tick(1000);
      await flush();
    }
    assert.deepEqual(server.reads(), ['0 held', '0', '0', '0', '0', '0'], `${status}: one a second`);
    assert.equal(server.count(poll), 1, `${status}: the game pages every 5 s`);
    game.stop();
    t.mock.timers.reset();
  }
});

test('a wait that ends with news of the game pages polls them at once', async () => {
  const { server, said, game } = following(0);
  await flush();
  said.length = 0;
  server.answer = (path) => (path === poll ? ok('130') : undefined);
  server.endWaits(ok('<NOT>', true));
  await flush();
  assert.deepEqual(server.requests.map((r) => r.path).slice(-2), [relayRead, poll]);
  assert.equal(game.over, true);
  assert.equal(said.length, 1);
  assert.equal(server.holding, 0, 'no wait after the game ended');
});

test("with no game poll, the clock is read at the start and after each move, again while the server's has not started", async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout', 'setInterval', 'Date'] });
  const clock = '/xadrez/chrelogio.asp';
  let running = '0';
  const { server, game } = following(1, (path) => (path === clock ? ok(`300|300000|300000|${running}`) : undefined),
    { baseSeconds: 300, incrementSeconds: 0 });
  await flush();
  // At the start, and after black's page read its names lines back.
  const atStart = server.count(clock);
  assert.ok(atStart >= 1, 'at the start');
  t.mock.timers.tick(3000);
  await flush();
  server.add('0-PLAY-E2E4-100');
  await flush();
  assert.equal(server.count(clock), atStart + 1, 'after the move');
  running = '2';
  t.mock.timers.tick(3000);
  await flush();
  assert.equal(server.count(clock), atStart + 2, 'again: none ran yet');
  assert.equal(game.timesLeft()?.blackMs, 300000);
  t.mock.timers.tick(60000);
  await flush();
  assert.equal(server.count(clock), atStart + 2, 'no more without a move');
  assert.equal(game.timesLeft()?.blackMs, 240000, "black's clock counted down");
  assert.equal(server.count(poll), 0);
  game.stop();
});

test('the client reads the news header, and a cut or held request counts as no reply', async (t) => {
  const headers = new Headers({ 'X-Zidodi-Novidade': 'jogo' });
  t.mock.method(globalThis, 'fetch', async (_url: string, init: RequestInit) => {
    if (init.body === 'plain') return new Response('<NOT>', { status: 200, headers });
    return new Promise((_resolve, reject) => init.signal?.addEventListener('abort', () => reject(new Error('aborted'))));
  });
  const client = new ServerClient(1000);
  const news = await client.post(relayRead, 'plain');
  assert.deepEqual([news.status, news.body, news.gameNews], [200, '<NOT>', true]);
  const cut = new AbortController();
  const held = client.post(relayRead, 'held', false, { signal: cut.signal, timeoutMs: 60000 });
  cut.abort();
  assert.equal((await held).status, 0);
  const late = await client.post(relayRead, 'held', false, { timeoutMs: 10 });
  assert.equal(late.status, 0);
});

test('the pacing of waiting reads, as the programs pace theirs', () => {
  assert.ok(pacingCases.retryDelays.length > 0);
  for (const c of pacingCases.retryDelays) assert.equal(retryDelayMs(c.failures), c.ms, JSON.stringify(c));
  for (const c of pacingCases.heldLong)
    assert.equal(WaitPacing.heldLong(0, c.waitSeconds, c.heldMs), c.long, JSON.stringify(c));
  for (const c of pacingCases.heldTimeouts) assert.equal(heldTimeoutMs(c.waitSeconds), c.ms, JSON.stringify(c));
  for (const c of pacingCases.sequences) {
    const pacing = new WaitPacing();
    assert.deepEqual([...c.reads].map((r) => (r === 'a' ? pacing.answered() : pacing.missed())), c.pauses, JSON.stringify(c));
  }
});
