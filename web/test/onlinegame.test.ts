// The page's online game against a relay kept in memory, some of whose replies are hostile:
// every move is said once, nothing is sent that the player did not play, and a server that
// ends the session stops the game with one clear sentence.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { OnlineGame, Seat } from '../src/onlinegame';
import type { Reply } from '../src/serverclient';
import { squareOfName as sq } from '../src/squares';
import { noClock } from '../src/timecontrol';

/** The relay pages of a server, in memory; `answer` may replace any reply. */
class FakeServer {
  relay: string[] = [];
  posts: string[] = [];
  bodies: string[] = [];
  /** Whether each post was to outlive the page. */
  keepalive: boolean[] = [];
  answer: ((path: string) => Reply | Promise<Reply> | undefined) | undefined;

  async post(path: string, body: string, keepalive = false): Promise<Reply> {
    this.posts.push(path);
    this.bodies.push(body);
    this.keepalive.push(keepalive);
    const replaced = this.answer?.(path);
    if (replaced) return replaced;
    const field = (name: string) => new URLSearchParams(body.replaceAll('+', '%2B')).get(name) ?? '';
    if (path === '/includes/env.asp') {
      this.relay.push(body.slice(body.indexOf('&msg=') + 5));
      return { status: 200, body: 'OK', sessionRefused: false };
    }
    if (path === '/includes/rec.asp') {
      const lines = this.relay.slice(Number(field('indexpos')));
      return { status: 200, body: lines.length ? lines.join('<BR>') : '<NOT>', sessionRefused: false };
    }
    return { status: 200, body: '', sessionRefused: false };
  }
}

function newGame(playerNumber: number, control = noClock) {
  const server = new FakeServer();
  const said: string[] = [];
  const seat: Seat = { playerNumber, game: 7, ownCode: 15 + playerNumber, opponentCode: 16 - playerNumber, ownName: 'Eu', opponentName: 'Outro', control };
  const ended = { times: 0 };
  const events = { say: (t: string) => said.push(t), changed: () => {}, choosePromotion: () => {}, sessionEnded: () => ++ended.times };
  const game = new OnlineGame(seat, server, events, false);
  game.start();
  return { server, said, game, ended };
}

/** Lets the page's pending requests finish. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('an own move writes one PLAY line; the reply is said once', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  said.length = 0;
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  assert.equal(server.relay.length, 1);
  assert.match(server.relay[0], /^0-PLAY-E2E4-[0-9]+$/);
  assert.deepEqual(said, ['jogada peão branco de E2 até E4']);
  server.relay.push('1-PLAY-E7E5-900');
  await game.relayRound(true);
  await game.relayRound(true);
  assert.deepEqual(said, ['jogada peão branco de E2 até E4', 'jogada peão preto de E7 até E5']);
  assert.equal(server.relay.length, 2);
});

test('hostile relay lines move nothing and send nothing', async () => {
  const table: [string, string[]][] = [
    ['1-PLAY-E7E5-1', ['O adversário enviou uma jogada que não vale aqui: E7E5. Ela foi ignorada.']],
    ['1-PLAY-E2E4-1', ['O adversário enviou uma jogada que não vale aqui: E2E4. Ela foi ignorada.']],
    ['1-PLAY-E7E5E6-1', ['O adversário enviou uma jogada que não vale aqui: E7E5E6. Ela foi ignorada.']],
    ['1-PLAY-<script>alert(1)</script>-1', ['O adversário enviou uma jogada que não vale aqui: <script>. Ela foi ignorada.']],
    ['1-PLAY--1', ['O adversário enviou uma jogada que não vale aqui: . Ela foi ignorada.']],
    ['0-PLAY-E2E4-1', []],
    ['x-PLAY-E7E5', []],
    ['1-PROMOTION-5-q-', []],
    ['1-EMPATE-1-EMPATE-', ['o adversário propõe empate. Para aceitar, use o botão Aceitar empate.']],
    ['1-ZZZ-', []],
    ['', []],
  ];
  for (const [line, expected] of table) {
    const { server, said, game } = newGame(0);
    await settle();
    said.length = 0;
    const fen = game.board.fen();
    server.relay.push(line);
    await game.relayRound(true);
    assert.deepEqual(said, expected, line);
    assert.equal(game.board.fen(), fen, line);
    assert.deepEqual(server.relay, [line], `${line}: nothing written`);
  }
});

test('an error page as the relay reply is no lines; the next good reply is read from the same place', async () => {
  const { server, said, game } = newGame(1);
  await settle();
  said.length = 0;
  server.relay.push('0-PLAY-E2E4-1');
  server.answer = (path) => (path === '/includes/rec.asp' ? { status: 200, body: '<!DOCTYPE html><p>erro', sessionRefused: false } : undefined);
  await game.relayRound(true);
  assert.deepEqual(said, []);
  server.answer = undefined;
  await game.relayRound(true);
  assert.deepEqual(said, ['jogada peão branco de E2 até E4']);
});

test('a session the server ended stops the game with one sentence and no more requests', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  said.length = 0;
  server.answer = () => ({ status: 403, body: '', sessionRefused: true });
  await game.relayRound(true);
  const posts = server.posts.length;
  await game.relayRound(true);
  await game.pollGame();
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  assert.deepEqual(said, ['Sua sessão terminou. Entre de novo para continuar.', 'A partida terminou.']);
  assert.equal(server.posts.length, posts);
});

test('a game with a clock counts down from the server reading and says a time-out in words', async () => {
  // White's clock runs out: black wins by time.
  for (const [playerNumber, words] of [
    [0, 'Seu tempo acabou. Você perdeu por tempo.'],
    [1, 'O tempo de Outro acabou. Você venceu por tempo.'],
  ] as const) {
    const { server, said, game } = newGame(playerNumber, { baseSeconds: 300, incrementSeconds: 0 });
    let over = false;
    const reply = (body: string) => ({ status: 200, body, sessionRefused: false });
    server.answer = (path) => path === '/xadrez/chrelogio.asp' ? reply('300+0|290000|300000|1')
      : path === '/xadrez/chgetlance.asp' ? reply(over ? '150||2|tempo' : '') : undefined;
    assert.equal(game.timesLeft(), null);
    await game.pollGame();
    const left = game.timesLeft(Date.now() + 5000);
    assert.ok(left && left.whiteMs <= 285000 && left.whiteMs > 284000, JSON.stringify(left));
    assert.equal(left?.blackMs, 300000);
    over = true;
    await game.pollGame();
    assert.equal(said.at(-1), words);
  }
});

test("the opponent's promotion waits for its PROMOTION line", async () => {
  const { server, said, game } = newGame(1);
  await settle();
  const white = ['E2E4', 'E4D5', 'D5C6', 'C6B7', 'B7A8'];
  const black: [string, string][] = [['d7', 'd5'], ['c7', 'c6'], ['g8', 'f6'], ['b8', 'd7']];
  for (let i = 0; i < white.length; ++i) {
    server.relay.push(`0-PLAY-${white[i]}-1`);
    await game.relayRound(true);
    if (i < black.length) {
      game.playOwn(sq(black[i][0]), sq(black[i][1]));
      await settle();
    }
  }
  assert.equal(said.at(-1), 'jogada peão branco de B7 até A8. aguarde a promoção do adversário');
  assert.deepEqual(game.whyNotNow(), { text: 'aguarde a promoção do adversário', clips: 'waitpromo.wav' });
  server.relay.push('0-PROMOTION-1-q-');
  await game.relayRound(true);
  assert.equal(said.at(-1), 'jogada peão branco tomou torre preta A8. promoção feita: dama');
  assert.equal(game.board.get('a8')?.type, 'q');
  assert.equal(game.whyNotNow(), null);
});

test('an own promotion writes the move, then the piece on its square', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  const black = ['D7D5', 'C7C6', 'G8F6', 'B8D7'];
  const white: [string, string][] = [['e2', 'e4'], ['e4', 'd5'], ['d5', 'c6'], ['c6', 'b7']];
  for (let i = 0; i < white.length; ++i) {
    game.playOwn(sq(white[i][0]), sq(white[i][1]));
    await settle();
    server.relay.push(`1-PLAY-${black[i]}-1`);
    await game.relayRound(true);
  }
  game.playOwn(sq('b7'), sq('a8'));
  await settle();
  assert.equal(said.at(-1), 'escolha a peça da promoção');
  assert.equal(server.relay.length, 8, 'nothing written before the choice');
  game.promote('n');
  await settle();
  assert.match(server.relay[8], /^0-PLAY-B7A8-[0-9]+$/);
  assert.equal(server.relay[9], '0-PROMOTION-1-n-');
  assert.equal(game.board.get('a8')?.type, 'n');
});

test('draws and resignations write their lines and say the ending once', async () => {
  const offered = newGame(0);
  await settle();
  offered.server.relay.push('1-EMPATE-');
  await offered.game.relayRound(true);
  offered.game.acceptDraw();
  await settle();
  await offered.game.relayRound(true);
  assert.deepEqual(offered.server.relay, ['1-EMPATE-', '0-ACEITOEMPATE-']);
  assert.equal(offered.said.at(-1), 'Você aceitou o empate. A partida terminou empatada.');
  // White records the draw, once the relay holds the acceptance.
  assert.equal(offered.server.bodies.filter((b) => b.endsWith('act=end&')).join(), 'txtcod=7&txtcod2=0&txtcod3=15&act=end&');

  const resigned = newGame(1);
  await settle();
  resigned.game.resign();
  resigned.game.resign();
  await settle();
  assert.deepEqual(resigned.server.relay, ['Brancas=Outro', 'Pretas=Eu', '1-ABANDON-']);
  assert.equal(resigned.said.filter((t) => t === 'Você abandonou a partida. As brancas venceram o jogo.').length, 1);

  const won = newGame(0);
  await settle();
  won.server.relay.push('1-ABANDON-', '1-MATE-', '1-PLAY-E7E5-1');
  await won.game.relayRound(true);
  assert.deepEqual(won.said.slice(1), ['Parabéns, seu oponente abandonou o jogo!']);
  assert.equal(won.server.bodies.filter((b) => b.endsWith('act=end&')).join(), 'txtcod=7&txtcod2=15&txtcod3=16&act=end&');
});

test('a session refused by a poll and a relay round at once is said once, and the page told once', async () => {
  const { server, said, game, ended } = newGame(0);
  await settle();
  said.length = 0;
  server.answer = () => ({ status: 403, body: '', sessionRefused: true });
  await Promise.all([game.relayRound(true), game.pollGame()]);
  assert.deepEqual(said, ['Sua sessão terminou. Entre de novo para continuar.']);
  assert.equal(ended.times, 1);
});

test('a game the page left says nothing of the answers still on their way', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  said.length = 0;
  server.relay.push('1-ABANDON-');
  const round = game.relayRound(true);
  game.stop();
  await round;
  assert.deepEqual(said, []);
  assert.equal(game.over, false);
});

/** Relay writes get no reply; with `stored` the relay keeps the line and only its reply is lost. */
function failWrites(server: FakeServer, stored: boolean): void {
  server.answer = (path) => {
    if (path !== '/includes/env.asp') return undefined;
    const body = server.bodies.at(-1) ?? '';
    if (stored) server.relay.push(body.slice(body.indexOf('&msg=') + 5));
    return { status: 0, body: '', sessionRefused: false };
  };
}

test('leaving an ended game still writes the move that ended it, once, records the result, then stops', async () => {
  for (const stored of [false, true]) {
    // Black mates at once; the write of the mating move gets no reply.
    const { server, said, game } = newGame(1);
    await settle();
    server.relay.push('0-PLAY-F2F3-1');
    await game.relayRound(true);
    game.playOwn(sq('e7'), sq('e5'));
    await settle();
    server.relay.push('0-PLAY-G2G4-1');
    await game.relayRound(true);
    failWrites(server, stored);
    game.playOwn(sq('d8'), sq('h4'));
    await settle();
    assert.equal(game.over, true);
    said.length = 0;
    game.leave();
    await settle();
    assert.equal(game.sending, !stored);
    server.answer = undefined;
    for (let tick = 0; tick < 3; ++tick) await game.relayRound(true);
    assert.equal(server.relay.filter((line) => line.startsWith('1-PLAY-D8H4-')).length, 1, `stored ${stored}`);
    assert.deepEqual(server.bodies.filter((b) => b.endsWith('act=end&')), ['txtcod=7&txtcod2=16&txtcod3=15&act=end&']);
    assert.equal(game.sending, false);
    const posts = server.posts.length;
    await game.relayRound(true);
    await game.pollGame();
    assert.equal(server.posts.length, posts, 'stopped');
    assert.deepEqual(said, []);
  }
});

test('a game left while the server refuses the session says the line it lost, once', async () => {
  const { server, said, game, ended } = newGame(0);
  await settle();
  failWrites(server, false);
  game.resign();
  await settle();
  said.length = 0;
  game.leave();
  server.answer = () => ({ status: 403, body: '', sessionRefused: true });
  await game.relayRound(true);
  await game.relayRound(true);
  assert.deepEqual(said, ['Sua sessão terminou antes que a sua última jogada chegasse ao servidor.']);
  assert.equal(ended.times, 0, 'the page is not sent back to its login by a game it left');
});

test('a closing tab writes the last line at once while a slow read holds the round', async () => {
  const { server, game } = newGame(0);
  await settle();
  let release = () => {};
  server.answer = (path) => path === '/includes/rec.asp'
    ? new Promise((resolve) => (release = () => resolve({ status: 200, body: '<NOT>', sessionRefused: false })))
    : undefined;
  const round = game.relayRound(true);
  game.resign();
  assert.equal(game.sendLastLineNow(), true);
  assert.equal(game.sendLastLineNow(), false, 'one request carries it');
  await settle();
  assert.deepEqual(server.relay, ['0-ABANDON-']);
  assert.equal(server.keepalive.at(-1), true);
  server.answer = undefined;
  release();
  await round;
  await game.relayRound(true);
  assert.deepEqual(server.relay, ['0-ABANDON-'], 'written once');
  assert.equal(game.sending, false);
});
