// The games against the computer: the lines each level sends the engine, the engine's answers
// read (and the unreadable ones refused), and the computer's move said in the game's words.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ComputerEngine, EnginePort, MoveSource } from '../src/computerengine';
import { ComputerGame, noDrawToClaimWords } from '../src/computergame';
import { computerLevels, EngineAnswer, readBestMove, searchLines } from '../src/computerlevels';
import { squareOfName as sq } from '../src/squares';

const start = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

test('each level sets the engine skill and bounds its search', () => {
  assert.deepEqual(computerLevels.map((level) => [level.name, ...searchLines(level, start)]), [
    ['Iniciante', 'setoption name Skill Level value 0', `position fen ${start}`, 'go depth 1'],
    ['Fácil', 'setoption name Skill Level value 4', `position fen ${start}`, 'go depth 4'],
    ['Médio', 'setoption name Skill Level value 10', `position fen ${start}`, 'go movetime 500'],
    ['Forte', 'setoption name Skill Level value 20', `position fen ${start}`, 'go movetime 2000'],
  ]);
});

test('bestmove lines are read; other and broken lines are not', () => {
  const table: [string, EngineAnswer | null][] = [
    ['bestmove e7e5 ponder g1f3', { kind: 'move', from: sq('e7'), to: sq('e5') }],
    ['bestmove a2a1q', { kind: 'move', from: sq('a2'), to: sq('a1'), promotion: 'q' }],
    ['bestmove (none)', { kind: 'none' }],
    ['info depth 1 score cp 20 pv e7e5', null],
    ['bestmove e9e5', null],
    ['bestmove e7e5x', null],
    ['bestmove', null],
    ['', null],
  ];
  for (const [line, answer] of table) assert.deepEqual(readBestMove(line), answer, line);
});

class FakeWorker implements EnginePort {
  sent: string[] = [];
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  terminated = false;
  postMessage(line: string) { this.sent.push(line); }
  terminate() { this.terminated = true; }
  reply(line: unknown) { this.onmessage?.({ data: line }); }
}

test('the engine answers the search under way, not one given up', async () => {
  const worker = new FakeWorker();
  const engine = new ComputerEngine(worker, () => {});
  assert.deepEqual(worker.sent, ['uci', 'ucinewgame']);
  worker.reply('uciok');
  const first = engine.move(computerLevels[0], start);
  const second = engine.move(computerLevels[3], start);
  assert.equal(await first, null);
  assert.ok(worker.sent.includes('stop'));
  worker.reply('bestmove a2a3');
  worker.reply({ not: 'a line' });
  worker.reply('bestmove e2e4');
  assert.deepEqual(await second, { kind: 'move', from: sq('e2'), to: sq('e4') });
  const third = engine.move(computerLevels[0], start);
  engine.stop();
  assert.equal(await third, null);
  assert.ok(worker.terminated);
});

test('a worker that breaks down or stays silent is told once and answers nothing more', async () => {
  const silent = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
  // A script error; no start ("uciok") at all; a start, then a search without an answer.
  for (const breakDown of [
    async (worker: FakeWorker) => worker.onerror?.({}),
    async () => silent(60),
    async (worker: FakeWorker) => { worker.reply('uciok'); await silent(60); },
  ]) {
    const worker = new FakeWorker();
    let failures = 0;
    const engine = new ComputerEngine(worker, () => ++failures, 30);
    const waiting = engine.move(computerLevels[1], start);
    await breakDown(worker);
    assert.equal(await waiting, null);
    assert.equal(await engine.move(computerLevels[1], start), null);
    assert.equal(failures, 1);
    assert.ok(worker.terminated);
  }
  // A started engine waits for the player as long as the player thinks.
  const worker = new FakeWorker();
  let failures = 0;
  const engine = new ComputerEngine(worker, () => ++failures, 30);
  worker.reply('uciok');
  await silent(60);
  const answer = engine.move(computerLevels[0], start);
  worker.reply('bestmove e2e4');
  assert.deepEqual(await answer, { kind: 'move', from: sq('e2'), to: sq('e4') });
  await silent(60);
  assert.equal(failures, 0);
  engine.stop();
});

/** A worker that reports its download, as the page's does. */
class DownloadingWorker extends FakeWorker {
  heard: ((fraction: number) => void) | null = null;
  followDownload(heard: (fraction: number) => void) { this.heard = heard; }
}

test('a slow download never ends the game: the engine is waited for while it arrives, then counted from ready', async () => {
  const silent = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
  const worker = new DownloadingWorker();
  let failures = 0;
  const fractions: string[] = [];
  const engine = new ComputerEngine(worker, () => ++failures, 40, (fraction, ready) => fractions.push(`${fraction}${ready ? ' ready' : ''}`));
  // The player has black: the computer's first move is asked for before the engine arrived.
  const answer = engine.move(computerLevels[0], start);
  for (let part = 1; part <= 10; ++part) {
    await silent(20);
    worker.heard?.(part / 10);
  }
  assert.equal(failures, 0, 'a download that keeps moving, four times longer than the watchdog');
  await silent(20);
  worker.reply('uciok');
  assert.deepEqual(fractions, ['0.1', '0.2', '0.3', '0.4', '0.5', '0.6', '0.7', '0.8', '0.9', '1', '1 ready']);
  await silent(25);
  worker.reply('bestmove e7e5');
  assert.deepEqual(await answer, { kind: 'move', from: sq('e7'), to: sq('e5') });
  assert.equal(failures, 0);
  engine.stop();

  // A download that stops moving is a failure; so is a ready engine that never answers.
  for (const stall of [
    async (stalled: DownloadingWorker) => { stalled.heard?.(0.5); await silent(80); },
    async (stalled: DownloadingWorker) => { stalled.heard?.(1); stalled.reply('uciok'); await silent(80); },
  ]) {
    const stalled = new DownloadingWorker();
    let stops = 0;
    const stopped = new ComputerEngine(stalled, () => ++stops, 40);
    const waiting = stopped.move(computerLevels[0], start);
    await stall(stalled);
    assert.equal(await waiting, null);
    assert.equal(stops, 1);
  }
});

/** An engine that plays the given moves in turn. */
class Scripted implements MoveSource {
  asked: string[] = [];
  constructor(private readonly answers: (EngineAnswer | null)[]) {}
  async move(_level: unknown, fen: string) { this.asked.push(fen); return this.answers.shift() ?? null; }
  stop() {}
}

const move = (from: string, to: string): EngineAnswer => ({ kind: 'move', from: sq(from), to: sq(to) });
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function newGame(white: boolean, answers: (EngineAnswer | null)[], answerAfterMs = 0) {
  const said: string[] = [];
  const engine = new Scripted(answers);
  const game = new ComputerGame(white, computerLevels[0], engine, { say: (t) => said.push(t), changed: () => {}, choosePromotion: () => {} }, answerAfterMs);
  game.start();
  return { game, said, engine };
}

test("the computer's answer is said as an opponent's move, and its mate ends the game", async () => {
  const { game, said, engine } = newGame(true, [move('e7', 'e5'), move('d8', 'h4')]);
  game.playOwn(sq('f2'), sq('f3'));
  await settle();
  game.playOwn(sq('g2'), sq('g4'));
  await settle();
  assert.deepEqual(said, [
    'início do jogo você joga com as brancas. Contra o computador, nível Iniciante.',
    'jogada peão branco de F2 até F3', 'jogada peão preto de E7 até E5',
    'jogada peão branco de G2 até G4', 'jogada dama preta de D8 até H4 xeque mate o rei caiu',
    'Você levou xeque-mate. As pretas venceram o jogo.',
  ]);
  assert.equal(engine.asked.length, 2);
  assert.ok(game.over);
});

test('with black the computer opens; an illegal or missing answer ends the game, never plays', async () => {
  const { game, said } = newGame(false, [move('e2', 'e4'), move('e4', 'e6')]);
  await settle();
  assert.equal(said[1], 'jogada peão branco de E2 até E4');
  game.playOwn(sq('e7'), sq('e5'));
  await settle();
  assert.equal(said.at(-1), 'O computador não respondeu. A partida foi encerrada.');
  assert.equal(game.board.history().length, 2);
  assert.equal(game.whyNotNow()?.text, 'A partida terminou.');
});

test('a draw offer is granted on a threefold repetition only', async () => {
  const knights = [move('g8', 'f6'), move('f6', 'g8'), move('g8', 'f6'), move('f6', 'g8')];
  const { game, said } = newGame(true, knights);
  for (const [from, to] of [['g1', 'f3'], ['f3', 'g1'], ['g1', 'f3'], ['f3', 'g1']]) {
    game.offerDraw();
    assert.equal(said.at(-1), noDrawToClaimWords);
    game.playOwn(sq(from), sq(to));
    await settle();
  }
  game.offerDraw();
  assert.equal(said.at(-1), 'Empate por repetição.');
  assert.ok(game.over);
});

test("an instant answer waits: the player's move is said alone before it", async () => {
  const { game, said } = newGame(true, [move('e7', 'e5')], 40);
  said.length = 0;
  game.playOwn(sq('e2'), sq('e4'));
  await settle();
  assert.deepEqual(said, ['jogada peão branco de E2 até E4']);
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.deepEqual(said, ['jogada peão branco de E2 até E4', 'jogada peão preto de E7 até E5']);
});
