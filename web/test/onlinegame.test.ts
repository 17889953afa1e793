// The page's online game against a relay kept in memory, some of whose replies are hostile:
// every move is said once, nothing is sent that the player did not play, and a server that
// ends the session stops the game with one clear sentence.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { endingText } from '../src/endings';
import { OnlineGame, Seat } from '../src/onlinegame';
import type { Reply } from '../src/serverclient';
import { squareAlphabet, squareOfName as sq } from '../src/squares';
import { noClock } from '../src/timecontrol';
import { takebackWords } from '../src/offerwords';

/** The line a relay write stores: its msg field, without the field after it that says the page understands the takeback lines. */
function writtenLine(body: string): string {
  const line = body.slice(body.indexOf('&msg=') + 5);
  return line.endsWith('&voltar=1') ? line.slice(0, -'&voltar=1'.length) : line;
}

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
      this.relay.push(writtenLine(body));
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

test('a game aborted for a first move not made in time is said with whose move it was', async () => {
  for (const [playerNumber, words] of [
    [0, 'Partida anulada: você não fez a sua primeira jogada a tempo. Ninguém venceu.'],
    [1, 'Partida anulada: Outro não fez a primeira jogada a tempo. Ninguém venceu.'],
  ] as const) {
    const { server, said, game } = newGame(playerNumber);
    await settle();
    server.answer = (path) => (path === '/xadrez/chgetlance.asp' ? { status: 200, body: '150||3|abortada', sessionRefused: false } : undefined);
    await game.pollGame();
    assert.equal(said.at(-1), words);
    assert.equal(game.over, true);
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
    if (stored) server.relay.push(writtenLine(body));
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

const ok = (body: string): Reply => ({ status: 200, body, sessionRefused: false });

/** White's page after 1.f3 e5 2.g4, black's mating reply still unread on the relay. */
async function beforeFoolsMate() {
  const started = newGame(0);
  await settle();
  const { server, game } = started;
  game.playOwn(sq('f2'), sq('f3'));
  await settle();
  server.relay.push('1-PLAY-E7E5-1');
  await game.relayRound(true);
  game.playOwn(sq('g2'), sq('g4'));
  await settle();
  server.relay.push('1-PLAY-D8H4-1');
  return started;
}

test("a result from the game pages waits for the relay's unread lines: the mating move is said first", async () => {
  const { server, said, game } = await beforeFoolsMate();
  said.length = 0;
  server.answer = (path) => (path === '/xadrez/chgetlance.asp' ? ok('150||2') : undefined);
  await game.pollGame();
  await settle();
  assert.deepEqual(said, ['jogada dama preta de D8 até H4 xeque mate o rei caiu', 'Você levou xeque-mate. As pretas venceram o jogo.']);
  assert.equal(server.relay.at(-1), '0-MATE-', 'the mated side writes its MATE');
  assert.equal(game.endingWords, 'Você levou xeque-mate. As pretas venceram o jogo.');
});

test('the game pages: a move resent by the opponent, draw offers by colour, messages, interruption', async () => {
  const letter = (name: string) => squareAlphabet[sq(name) - 1];
  const table: [string, string[]][] = [
    [`1|${letter('e7')}${letter('e5')}|3000`, ['jogada peão preto de E7 até E5']],
    // Not the opponent's move now (it came through the relay already, or never was one): nothing.
    [`1|${letter('e2')}${letter('e4')}|3000`, []],
    ['3', []],
    ['4', ['o adversário propõe empate. Para aceitar, use o botão Aceitar empate.']],
    ['0|Servidor em manutenção', ['Servidor em manutenção']],
    ['130', ['Jogo interrompido!']],
  ];
  for (const [reply, expected] of table) {
    const { server, said, game } = newGame(0);
    await settle();
    game.playOwn(sq('e2'), sq('e4'));
    await settle();
    said.length = 0;
    server.answer = (path) => (path === '/xadrez/chgetlance.asp' ? ok(reply) : undefined);
    await game.pollGame();
    assert.deepEqual(said, expected, reply);
  }
  // The move the game pages brought comes through the relay too: it is not refused then.
  const { server, said, game } = newGame(0);
  await settle();
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  server.answer = (path) => (path === '/xadrez/chgetlance.asp' ? ok(`1|${letter('e7')}${letter('e5')}|3000`) : undefined);
  await game.pollGame();
  server.answer = undefined;
  said.length = 0;
  server.relay.push('1-PLAY-E7E5-3000');
  await game.relayRound(true);
  assert.deepEqual(said, []);
  assert.equal(game.whyNotNow(), null);
});

test("the opponent's draw offer stays open after the next move, and is not answered by a counter-offer", async () => {
  const { server, said, game } = newGame(0);
  await settle();
  game.offerDraw();
  game.offerDraw();
  await settle();
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  game.offerDraw();
  server.relay.push('1-EMPATE-', '1-PLAY-E7E5-1');
  await game.relayRound(true);
  assert.equal(game.drawOffered, true, 'kept after the move that followed it');
  said.length = 0;
  game.offerDraw();
  await settle();
  assert.deepEqual(said, ['Seu oponente já propôs empate. Para aceitar, use o botão Aceitar empate.']);
  assert.deepEqual(server.relay.filter((line) => line.includes('EMPATE')), ['0-EMPATE-', '1-EMPATE-'], 'one offer of the page, none out of turn');
  game.acceptDraw();
  await settle();
  assert.equal(server.relay.at(-1), '0-ACEITOEMPATE-');
});

test('a relay that fails for a long time is never given up: the player hears it once and the game goes on', async (t) => {
  const { server, said, game } = newGame(0);
  await settle();
  said.length = 0;
  let now = Date.now();
  t.mock.method(Date, 'now', () => now);
  server.answer = () => ({ status: 0, body: '', sessionRefused: false });
  for (let minute = 0; minute <= 30; ++minute) {
    await game.relayRound(true);
    now += 60000;
  }
  assert.deepEqual(said, [endingText('ConnectionLost')]);
  assert.equal(game.over, false);
  server.answer = undefined;
  server.relay.push('1-EMPATE-');
  await game.relayRound(true);
  assert.equal(game.drawOffered, true);
});

test('interruption, resend and PANIC, as the game window sends them', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  said.length = 0;
  await game.resend();
  assert.deepEqual(said, ['Você ainda não fez nenhuma jogada para reenviar.']);
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  const move = server.relay[0];
  said.length = 0;
  await game.resend();
  assert.match(server.bodies.at(-1) ?? '', /^txtcod=7\.txt&txtid=1&txtply=E2E4&txttime=[0-9]+&txttab=07#16#25#3#4#89abcdef#AMNOPRST#U\.#V\\#XZ#W#Y#&$/);
  assert.deepEqual(said, ['Jogada E2E4 reenviada ao servidor.']);
  // The opponent asks for the last move again: the PLAY line is written again unchanged.
  server.relay.push('1-PANIC-');
  await game.relayRound(true);
  await settle();
  assert.deepEqual(server.relay, [move, '1-PANIC-', move]);
  // An interruption the server refuses leaves the game going on; one it takes ends it.
  said.length = 0;
  server.answer = (path) => (path === '/xadrez/chsetcommand.asp' ? { status: 409, body: '', sessionRefused: false } : undefined);
  await game.interrupt();
  assert.equal(game.over, false);
  server.answer = undefined;
  await game.interrupt();
  assert.equal(server.bodies.at(-1), 'txtcod=7.txt&txtid=1&txtcmd=130&txtmsg=&');
  assert.deepEqual(said, ['O servidor não aceitou a interrupção. A partida continua.', 'Você interrompeu a partida. Ninguém venceu.']);
  assert.equal(game.over, true);
});

test('low time is warned of at the game window thresholds, and a time-out is claimed once per reading', async () => {
  const { server, said, game } = newGame(0, { baseSeconds: 300, incrementSeconds: 0 });
  await settle();
  let clock = '300+0|62000|300000|1';
  let result = '';
  server.answer = (path) => path === '/xadrez/chrelogio.asp' ? ok(clock)
    : path === '/xadrez/chgetlance.asp' ? ok(result) : undefined;
  await game.pollGame();
  const read = Date.now();
  said.length = 0;
  for (const after of [1000, 2500, 3000, 33000, 52500, 53000]) game.watchClock(read + after);
  assert.deepEqual(said, ['Atenção: resta 1 minuto', 'Atenção: restam 30 segundos', 'Atenção: restam 10 segundos']);
  said.length = 0;
  game.watchClock(read + 62500);
  game.watchClock(read + 63500);
  await settle();
  const claims = () => server.bodies.filter((_, i) => server.posts[i] === '/xadrez/chgamerover.asp');
  assert.equal(claims().length, 1);
  assert.match(claims()[0], /^txtcod=7\.txt&txtid=2&txtdata=[0-9/]+&txttime=[0-9:]+&$/);
  result = '150||2|tempo';
  clock = '300+0|0|300000|0';
  await game.pollGame();
  assert.deepEqual(said, ['Seu tempo acabou. Você perdeu por tempo.']);
});

test("a line refused for itself refuses that line only: the player is told and goes on; a closed game ends in the pages' words", async () => {
  // The page's own move: taken back, and another may be played.
  const moved = newGame(0);
  await settle();
  moved.server.answer = (path) => (path === '/includes/env.asp' ? { status: 400, body: '', sessionRefused: false } : undefined);
  moved.game.playOwn(sq('e2'), sq('e4'));
  await settle();
  assert.equal(moved.said.at(-1), 'O servidor recusou a sua jogada E2E4. Ela foi desfeita: jogue de novo.');
  assert.equal(moved.game.whyNotNow(), null);
  moved.server.answer = undefined;
  moved.game.playOwn(sq('d2'), sq('d4'));
  await settle();
  assert.match(moved.server.relay.at(-1) ?? '', /^0-PLAY-D2D4-/);

  // The acceptance of a draw: the game goes on and no result is recorded.
  const accepted = newGame(0);
  await settle();
  accepted.server.relay.push('1-EMPATE-');
  await accepted.game.relayRound(true);
  accepted.server.answer = (path) => (path === '/includes/env.asp' ? { status: 400, body: '', sessionRefused: false } : undefined);
  accepted.game.acceptDraw();
  await settle();
  assert.equal(accepted.game.over, false);
  assert.equal(accepted.said.at(-1), 'O servidor recusou o final da partida. A partida continua.');
  assert.deepEqual(accepted.server.bodies.filter((b) => b.endsWith('act=end&')), []);

  // A game the server closed: its ending comes from the game pages, read at once.
  const closed = newGame(0);
  await settle();
  closed.server.answer = (path) => path === '/includes/env.asp'
    ? { status: 409, body: '', sessionRefused: false, refusal: 'game closed: the game is over' }
    : path === '/xadrez/chgetlance.asp' ? ok('150||2') : undefined;
  closed.game.playOwn(sq('e2'), sq('e4'));
  for (let i = 0; i < 3; ++i) await settle();
  assert.deepEqual(closed.said.slice(-2), ['O servidor não aceita mais jogadas nesta partida.', 'As pretas venceram o jogo.']);
  assert.equal(closed.game.over, true);
});

test('a game rejoined reads its lines again without a word, says where it stands, and goes on writing nothing old', async () => {
  const server = new FakeServer();
  server.relay = ['Brancas=Outro', 'Pretas=Eu', '0-PLAY-E2E4-3000', '1-PLAY-E7E5-4000', '0-PLAY-G1F3-5000', '0-EMPATE-'];
  const said: string[] = [];
  const seat: Seat = { playerNumber: 1, game: 7, ownCode: 16, opponentCode: 15, ownName: 'Eu', opponentName: 'Outro', control: noClock, rejoining: true };
  const game = new OnlineGame(seat, server, { say: (t) => said.push(t), changed: () => {}, choosePromotion: () => {} }, false);
  game.start();
  // Before its lines are read, the board takes no move.
  game.playOwn(sq('b8'), sq('c6'));
  await settle();
  await settle();
  assert.deepEqual(said, [
    'Aguarde: as jogadas da partida estão sendo lidas do servidor.',
    'Você voltou à partida com Outro. Última jogada: jogada cavalo branco de G1 até F3. Sua vez. Você joga com as pretas.',
  ]);
  assert.equal(game.board.fen(), 'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2');
  assert.equal(game.drawOffered, true, 'the opponent\'s offer stays open');
  assert.equal(server.relay.length, 6, 'no names, nothing old written again');
  game.playOwn(sq('b8'), sq('c6'));
  await settle();
  // The player's used time goes on from the last move's.
  assert.match(server.relay[6], /^1-PLAY-B8C6-([0-9]+)$/);
  assert.ok(Number(/-([0-9]+)$/.exec(server.relay[6])![1]) >= 4000);

  // With a clock, the times are the server's, asked for at once.
  const timed = new FakeServer();
  const clocked = new OnlineGame({ ...seat, control: { baseSeconds: 300, incrementSeconds: 0 } }, timed,
    { say: () => {}, changed: () => {}, choosePromotion: () => {} }, false);
  clocked.start();
  await settle();
  assert.deepEqual(timed.posts.slice(0, 2).sort(), ['/includes/rec.asp', '/xadrez/chrelogio.asp']);
});

test('the page says it understands the takeback lines with every line it writes', async () => {
  const { server, game } = newGame(0);
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  const write = server.bodies[server.posts.indexOf('/includes/env.asp')];
  assert.match(write, /&msg=0-PLAY-E2E4-[0-9]+&voltar=1$/);
});

test('the player asks to take back its move once; the acceptance takes it back', async () => {
  const { server, said, game } = newGame(0);
  await settle();
  const last = () => said[said.length - 1];
  game.askTakeback();
  assert.equal(last(), takebackWords.noMove);
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  game.askTakeback();
  assert.equal(last(), takebackWords.firstMove);
  server.relay.push('1-PLAY-E7E5-900');
  await game.relayRound(true);
  game.askTakeback();
  assert.equal(last(), takebackWords.answered('Outro'));
  game.playOwn(sq('d2'), sq('d4'));
  await settle();
  game.askTakeback();
  await settle();
  assert.equal(last(), takebackWords.sent('Outro'));
  assert.equal(server.relay[server.relay.length - 1], '0-VOLTAR-');
  game.askTakeback();
  assert.equal(last(), takebackWords.askedAlready);
  server.relay.push('1-ACEITOVOLTAR-');
  await game.relayRound(true);
  assert.equal(last(), takebackWords.accepted('Outro'));
  assert.equal(game.board.get('d2')?.type, 'p');
  assert.equal(game.board.get('d4'), undefined);
  // Another acceptance changes nothing.
  server.relay.push('1-ACEITOVOLTAR-');
  await game.relayRound(true);
  assert.equal(game.board.history().length, 2);
});

test("the opponent's request is answered once, by accepting or declining", async () => {
  const { server, said, game } = newGame(1);
  await settle();
  server.relay.push('0-PLAY-E2E4-900');
  await game.relayRound(true);
  game.playOwn(sq('e7'), sq('e5'));
  await settle();
  server.relay.push('0-PLAY-D2D4-900', '0-VOLTAR-', '0-VOLTAR-');
  await game.relayRound(true);
  assert.equal(said.filter((text) => text === takebackWords.asked('Outro')).length, 1);
  assert.ok(game.takebackAsked);
  game.answerTakeback(true);
  await settle();
  assert.ok(server.relay.includes('1-ACEITOVOLTAR-'));
  assert.equal(said[said.length - 1], takebackWords.given('Outro'));
  assert.equal(game.board.get('d2')?.type, 'p');
  assert.equal(game.takebackAsked, false);
  game.answerTakeback(false);
  assert.equal(said[said.length - 1], takebackWords.nothingToDecline);
});

test('a rejoined game reads a takeback from the relay as the referee did', async () => {
  const server = new FakeServer();
  server.relay.push('0-PLAY-E2E4-1', '1-PLAY-E7E5-1', '0-PLAY-D2D4-1', '0-VOLTAR-', '1-ACEITOVOLTAR-',
    '0-PLAY-G1F3-1');
  const seat: Seat = { playerNumber: 1, game: 7, ownCode: 16, opponentCode: 15, ownName: 'Eu', opponentName: 'Outro',
    control: noClock, rejoining: true };
  const events = { say: () => {}, changed: () => {}, choosePromotion: () => {} };
  const game = new OnlineGame(seat, server, events, false);
  game.start();
  await settle();
  await settle();
  assert.equal(game.board.get('d2')?.type, 'p');
  assert.equal(game.board.get('f3')?.type, 'n');
  assert.equal(game.board.turn(), 'b');
});

test('a request to take back a move open when the game is rejoined is said and still answered', async () => {
  const opening = ['0-PLAY-E2E4-1', '1-PLAY-E7E5-1', '0-PLAY-D2D4-1', '1-PLAY-B8C6-1', '0-PLAY-G1F3-1'];
  for (const [asker, open] of [[0, 'the opponent\'s'], [1, 'the player\'s own']] as const) {
    const server = new FakeServer();
    server.relay.push(...opening);
    if (asker === 1) server.relay.push('1-PLAY-G8F6-1');
    server.relay.push(`${asker}-VOLTAR-`);
    const seat: Seat = { playerNumber: 1, game: 7, ownCode: 16, opponentCode: 15, ownName: 'Eu', opponentName: 'Outro',
      control: noClock, rejoining: true };
    const said: string[] = [];
    const events = { say: (text: string) => said.push(text), changed: () => {}, choosePromotion: () => {} };
    const game = new OnlineGame(seat, server, events, false);
    game.start();
    await settle();
    await settle();
    if (asker === 0) {
      assert.equal(said.at(-1), takebackWords.asked('Outro'), open);
      assert.equal(game.takebackAsked, true, open);
      game.answerTakeback(true);
      await settle();
      assert.equal(game.board.get('f3'), undefined, open);
      assert.equal(game.board.get('g1')?.type, 'n', open);
      assert.ok(server.relay.includes('1-ACEITOVOLTAR-'), open);
    } else {
      assert.equal(said.at(-1), takebackWords.sent('Outro'), open);
      game.askTakeback();
      assert.equal(said.at(-1), takebackWords.askedAlready, open);
    }
  }
});
