// Puzzles as the page tells, judges and chooses them: the shared cases in
// tests/data/puzzle-cases.json (the game window's tests read them too), then one puzzle
// solved on the page's game and the practice around it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/puzzle-cases.json';
import {
  fenInWords, hintPieceWords, hintSquareWords, puzzleStartWords, puzzleText, solutionWords, streakEndWords, themesWords,
} from '../src/puzzlewords';
import { commandOf, keysHelp } from '../src/boardkeys';
import { chooseNextPuzzle, chooseStreakPuzzle, puzzleId } from '../src/puzzlechoice';
import { PuzzleGame } from '../src/puzzlegame';
import { SessionPuzzleRecord } from '../src/puzzlerecord';
import { parsePuzzleLine, playPuzzleLine, Puzzle, PuzzleLine, readCoordinateMove, readPuzzleSet } from '../src/puzzleset';
import { bestStreakName, PuzzleTrainer, recordUnreachableWords, StreakStorage } from '../src/puzzletrainer';
import { squareOfName as sq } from '../src/squares';
import { wrongMoveReasonOf } from '../src/wrongmove';

const read = (line: string): Puzzle => {
  const puzzle = parsePuzzleLine(line);
  assert.ok(typeof puzzle !== 'string', `${line}: ${puzzle}`);
  return puzzle;
};
const lineOf = (puzzle: Puzzle): PuzzleLine => {
  const line = playPuzzleLine(puzzle.fen, puzzle.moves);
  assert.ok(typeof line !== 'string', String(line));
  return line;
};

test('each puzzle is named and told as the game window tells it', () => {
  assert.ok(table.puzzles.length > 0);
  for (const c of table.puzzles) {
    const puzzle = read(c.line);
    const line = lineOf(puzzle);
    assert.equal(puzzleId(puzzle), c.id, c.line);
    assert.equal(puzzleStartWords(line), c.start, c.line);
    assert.equal(hintPieceWords(line.positions[1], line.moves[1].from), c.hintPiece, c.line);
    assert.equal(hintSquareWords(line.moves[1].to), c.hintSquare, c.line);
    assert.equal(solutionWords(line, 1), c.solution, c.line);
    assert.equal(themesWords(puzzle.themes), c.themes, c.line);
  }
});

test('each position in the game window\'s words', () => {
  assert.ok(table.positions.length > 0);
  for (const c of table.positions) assert.equal(fenInWords(c.fen), c.words, c.fen);
});

test('each wrong move with the game window\'s reason', () => {
  assert.ok(table.wrongMoves.length > 0);
  for (const c of table.wrongMoves)
    assert.equal(wrongMoveReasonOf(c.fen, readCoordinateMove(c.played)!, readCoordinateMove(c.expected)!), c.reason, JSON.stringify(c));
});

test('each next puzzle as the game window chooses it', () => {
  const puzzles = table.puzzles.map((c) => read(c.line));
  assert.ok(table.choices.length > 0);
  for (const c of table.choices) {
    const outcomes = new Map(c.outcomes.map((o) => [puzzleId(puzzles[o.puzzle]), o.solved]));
    assert.equal(chooseNextPuzzle(puzzles, outcomes, c.rating, c.theme, () => c.pick), c.chosen, JSON.stringify(c));
  }
});

test('each streak puzzle as the game window chooses it', () => {
  const puzzles = table.puzzles.map((c) => read(c.line));
  assert.ok(table.streak.length > 0);
  for (const c of table.streak) {
    const given = new Set(c.given.map((index) => puzzleId(puzzles[index])));
    assert.equal(chooseStreakPuzzle(puzzles, c.solved, c.theme, given, () => c.pick), c.chosen, JSON.stringify(c));
  }
});

test('each streak end in the game window\'s words', () => {
  assert.ok(table.streakEnds.length > 0);
  for (const c of table.streakEnds) assert.equal(streakEndWords(c.count, c.bestBefore), c.words, JSON.stringify(c));
});

test('each damaged line refused with the game window\'s reason, the others read', () => {
  assert.ok(table.damaged.length > 0);
  for (const c of table.damaged) assert.equal(parsePuzzleLine(c.line), c.error, c.line);
  const text = ['# a comment', table.puzzles[0].line, table.damaged[0].line, '', `${table.puzzles[1].line}\r`, table.damaged[1].line].join('\n');
  const set = readPuzzleSet(text);
  assert.equal(set.puzzles.length, 2);
  assert.deepEqual(set.errors, [`linha 3: ${table.damaged[0].error}`, `linha 6: ${table.damaged[1].error}`]);
});

/** A puzzle game whose reply waits until the test runs it, and what it said. */
function solving(line: string) {
  const said: string[] = [];
  const finished: boolean[] = [];
  const outcomes: boolean[] = [];
  let waiting: (() => void) | null = null;
  const puzzle = read(line);
  const game = new PuzzleGame(puzzle, lineOf(puzzle), {
    say: (text) => said.push(text), changed: () => {}, choosePromotion: () => {},
    finished: (_, solved) => finished.push(solved), outcome: (_, solved) => outcomes.push(solved),
  }, (_, task) => (waiting = task));
  game.start();
  const reply = () => {
    const task = waiting;
    waiting = null;
    task?.();
  };
  return { game, said, finished, outcomes, reply, takeSaid: () => said.splice(0) };
}

// Mate in two: 1... Rb1+ 2. Rd1 Rxd1#.
const mateInTwo = table.puzzles[2];

test('a puzzle solved move by move: the reply after a moment, then the end with its themes', () => {
  const { game, finished, outcomes, reply, takeSaid } = solving(mateInTwo.line);
  assert.deepEqual(takeSaid(), [mateInTwo.start]);
  assert.equal(game.playerWhite, false);
  assert.equal(game.lastMoveAnswer().text, 'Última jogada: jogada peão branco de E4 até E5');
  game.playOwn(sq('b8'), sq('b1'));
  assert.deepEqual(takeSaid(), ['jogada torre preta de B8 até B1 xeque', 'Certo!']);
  // Before the reply the turn is the opponent's.
  assert.ok(game.whyNotNow());
  reply();
  assert.deepEqual(takeSaid(), ['jogada torre branca de D4 até D1']);
  game.playOwn(sq('b1'), sq('d1'));
  assert.deepEqual(takeSaid(), ['jogada torre preta tomou torre branca D1 xeque mate o rei caiu', `Certo! ${puzzleText('Solved')} ${mateInTwo.themes}`]);
  assert.deepEqual(finished, [true]);
  assert.deepEqual(outcomes, [true]);
  assert.ok(game.finished);
  game.playOwn(sq('d1'), sq('d2'));
  assert.deepEqual(takeSaid(), [puzzleText('Finished')]);
});

test('a wrong move is said with its reason and taken back; hints, the solution, and a fresh start', () => {
  const { game, finished, outcomes, reply, takeSaid } = solving(mateInTwo.line);
  takeSaid();
  const start = game.board.fen();
  // The rook leaves the back rank: Rd8 mates.
  game.playOwn(sq('b8'), sq('b2'));
  const said = takeSaid();
  assert.equal(said[1], `${puzzleText('Wrong')} ${puzzleText('ReasonAllowsMate')} ${puzzleText('TryAgain')}`);
  assert.equal(game.board.fen(), start);
  // The outcome is known at the wrong move, once.
  assert.deepEqual(outcomes, [false]);
  game.hint();
  game.hint();
  game.hint();
  assert.deepEqual(takeSaid(), [mateInTwo.hintPiece, mateInTwo.hintSquare, mateInTwo.hintSquare]);
  game.playOwn(sq('b8'), sq('b1'));
  reply();
  takeSaid();
  game.repeatPosition();
  assert.match(takeSaid()[0], /Último lance das brancas: torre branca de D4 até D1\.$/);
  game.showSolution();
  assert.deepEqual(takeSaid(), [`Solução: torre preta tomou torre. ${puzzleText('SolvedWithHelp')} ${mateInTwo.themes}`]);
  assert.deepEqual(finished, [false]);
  assert.deepEqual(outcomes, [false]);
  game.retry();
  assert.deepEqual(takeSaid(), [`${puzzleText('Restart')} ${mateInTwo.start}`]);
  assert.equal(game.board.fen(), start);
  // Solved after the retry: practice, which reports nothing more.
  game.playOwn(sq('b8'), sq('b1'));
  reply();
  game.playOwn(sq('b1'), sq('d1'));
  assert.deepEqual(finished, [false]);
  assert.deepEqual(outcomes, [false]);
});

test('a hint tells the outcome at once; a stopped puzzle tells nothing', () => {
  const hinted = solving(mateInTwo.line);
  hinted.game.hint();
  assert.deepEqual(hinted.outcomes, [false]);
  assert.deepEqual(hinted.finished, []);
  const stopped = solving(mateInTwo.line);
  stopped.game.stop();
  stopped.game.hint();
  stopped.game.showSolution();
  assert.deepEqual(stopped.outcomes, []);
});

test('a reply waiting when the puzzle starts again plays nothing', () => {
  const { game, reply, takeSaid } = solving(mateInTwo.line);
  game.playOwn(sq('b8'), sq('b1'));
  game.retry();
  const start = game.board.fen();
  takeSaid();
  reply();
  assert.deepEqual(takeSaid(), []);
  assert.equal(game.board.fen(), start);
});

test('any mate is right, and a promotion is judged with its piece', () => {
  // Mate in one with a rook or the queen on the back rank: the file lists the rook's.
  const { game, finished, takeSaid } = solving('6k1/5ppp/8/8/8/8/1Q3PPP/3R2K1 b - - 0 1;g8h8 d1d8;mateIn1;600');
  takeSaid();
  game.playOwn(sq('b2'), sq('b8'));
  assert.deepEqual(finished, [true]);
  const promoting = solving('8/P5k1/8/8/8/8/8/K7 b - - 0 1;g7f7 a7a8q;promotion;600');
  promoting.takeSaid();
  promoting.game.playOwn(sq('a7'), sq('a8'));
  promoting.game.promote('n');
  assert.match(promoting.takeSaid().at(-1) ?? '', /^Errado\./);
  promoting.game.playOwn(sq('a7'), sq('a8'));
  promoting.game.promote('q');
  assert.match(promoting.takeSaid().at(-1) ?? '', /^Certo! Exercício concluído com ajuda\./);
  // The wrong knight came first: solved with help.
  assert.deepEqual(promoting.finished, [false]);
});

/** A trainer over the case puzzles, with what it said and opened. */
function training(store = new SessionPuzzleRecord()) {
  const said: string[] = [];
  const opened: Puzzle[] = [];
  const trainer = new PuzzleTrainer(store, () => 0, {
    say: (text) => said.push(text), open: (puzzle) => opened.push(puzzle), standingChanged: () => {},
  });
  trainer.setPuzzles(table.puzzles.map((c) => c.line).join('\n'));
  return { trainer, said, opened };
}

test('the next puzzle is near the rating, and one solved is not given again', async () => {
  const { trainer, opened } = training();
  await trainer.loadStanding();
  trainer.next();
  assert.equal(opened[0].fen, read(table.puzzles[3].line).fen);
  await trainer.finished(opened[0], true);
  trainer.next();
  assert.notEqual(opened[1], opened[0]);
  // A record that computes nothing keeps the starting rating.
  assert.equal(trainer.standing.rating, 1500);
  assert.equal(trainer.standing.outcomes.get(puzzleId(opened[0])), true);
});

test('a damaged line is said once and the others are practised; an unreachable record is said', async () => {
  const said: string[] = [];
  const unreachable = { load: async () => null, keep: async () => null };
  const trainer = new PuzzleTrainer(unreachable, () => 0, { say: (t) => said.push(t), open: () => {}, standingChanged: () => {} });
  trainer.setPuzzles([table.damaged[0].line, table.puzzles[0].line, table.damaged[1].line].join('\n'));
  assert.deepEqual(said, [puzzleText('Damaged', `linha 1: ${table.damaged[0].error}`)]);
  await trainer.loadStanding();
  assert.equal(said[1], recordUnreachableWords);
  await trainer.finished(read(table.puzzles[0].line), true);
  assert.equal(said[2], recordUnreachableWords);
});

/** The best streak kept in memory, as the page keeps it in the browser's storage. */
function memoryStorage(kept: Record<string, string> = {}): StreakStorage & { kept: Record<string, string> } {
  return { kept, getItem: (name) => kept[name] ?? null, setItem: (name, value) => void (kept[name] = value) };
}

/**
 * The page's puzzles as page.ts wires them: each puzzle the trainer opens is a PuzzleGame on
 * the board telling the trainer its outcome; the record counts what it is asked to keep.
 */
function streaking(storage: StreakStorage = memoryStorage()) {
  const said: string[] = [];
  const games: PuzzleGame[] = [];
  const kept: string[] = [];
  const store = new SessionPuzzleRecord();
  const record = { load: () => store.load(), keep: (id: string, solved: boolean) => (kept.push(id), store.keep(id, solved)) };
  const trainer: PuzzleTrainer = new PuzzleTrainer(record, () => 0, {
    say: (text) => said.push(text),
    open: (puzzle, line) => {
      games.at(-1)?.stop();
      const game = new PuzzleGame(puzzle, line, {
        say: (text) => said.push(text), changed: () => {}, choosePromotion: () => {},
        finished: (done, solved) => void trainer.finished(done, solved), outcome: (done, solved) => trainer.outcome(done, solved),
      }, () => {});
      games.push(game);
      game.start();
    },
    standingChanged: () => {},
  }, storage);
  trainer.setPuzzles(table.puzzles.map((c) => c.line).join('\n'));
  const index = (game: PuzzleGame | undefined) => table.puzzles.findIndex((c) => game && read(c.line).fen === game.puzzle.fen);
  return { trainer, said, games, kept, store, current: () => games.at(-1)!, index, takeSaid: () => said.splice(0) };
}

// The case file's mates in one: the queen takes on g7 (puzzle 4, 700) and goes to e1 (puzzle 1, 800).
const mateOnG7 = (game: PuzzleGame) => game.playOwn(sq('d4'), sq('g7'));
const mateOnE1 = (game: PuzzleGame) => game.playOwn(sq('e2'), sq('e1'));

test('a streak: the next puzzle a little harder opens at once after each one solved, until none is left', () => {
  const storage = memoryStorage();
  const { trainer, said, games, kept, current, index, takeSaid } = streaking(storage);
  trainer.setTheme('mateIn1');
  takeSaid();
  trainer.startStreak();
  assert.equal(said[0], puzzleText('StreakStart'));
  assert.equal(index(current()), 4);
  mateOnG7(current());
  assert.equal(index(current()), 1);
  assert.equal(storage.kept[bestStreakName], '1');
  mateOnE1(current());
  const heard = takeSaid();
  assert.deepEqual(heard.slice(-3), [puzzleText('StreakCount', '2 exercícios resolvidos'), puzzleText('StreakNoMore'),
    'Sequência encerrada: 2 exercícios resolvidos. Novo recorde!']);
  assert.ok(heard.includes(puzzleText('StreakCount', '1 exercício resolvido')));
  assert.equal(games.length, 2);
  assert.equal(trainer.inStreak, false);
  assert.equal(trainer.bestStreak, 2);
  // A streak is a game of its own: nothing went to the record.
  assert.deepEqual(kept, []);
});

test('a streak ended by a hint leaves the record alone, even when its puzzle is finished after', async () => {
  const { trainer, kept, store, current, index, takeSaid } = streaking(memoryStorage({ [bestStreakName]: '3' }));
  trainer.startStreak();
  mateOnG7(current());
  assert.equal(index(current()), 1);
  takeSaid();
  current().hint();
  assert.deepEqual(takeSaid(), ['Dica: a peça a jogar é dama preta em E2.',
    'Sequência encerrada: 1 exercício resolvido. Seu recorde: 3 exercícios resolvidos.']);
  assert.equal(trainer.inStreak, false);
  // The puzzle stays to be practised; finishing it says nothing of the streak and keeps nothing.
  current().showSolution();
  mateOnE1(current());
  assert.ok(!takeSaid().join(' ').includes('Sequência'));
  assert.deepEqual(kept, []);
  assert.deepEqual((await store.load()).outcomes, new Map());
  assert.equal(trainer.bestStreak, 3);
  // The next puzzle is rated again: the nearest to 1500, kept when finished.
  trainer.next();
  assert.equal(index(current()), 3);
  current().showSolution();
  assert.deepEqual(kept, [table.puzzles[3].id]);
});

test('a wrong move, a hint or the solution ends a streak at once, after its own words', () => {
  const cases: [string, (game: PuzzleGame) => void, string][] = [
    ['a wrong move', (game) => game.playOwn(sq('d4'), sq('d5')), 'Errado.'],
    ['a hint', (game) => game.hint(), 'Dica:'],
    ['the solution', (game) => game.showSolution(), 'Solução:'],
  ];
  for (const [name, help, words] of cases) {
    const { trainer, kept, current, takeSaid } = streaking(memoryStorage({ [bestStreakName]: '4' }));
    trainer.startStreak();
    takeSaid();
    help(current());
    const heard = takeSaid();
    assert.ok(heard.at(-2)?.includes(words), `${name}: ${heard}`);
    assert.equal(heard.at(-1), 'Sequência encerrada: nenhum exercício resolvido. Seu recorde: 4 exercícios resolvidos.', name);
    assert.equal(trainer.inStreak, false, name);
    assert.equal(trainer.bestStreak, 4, name);
    assert.deepEqual(kept, [], name);
  }
});

test('the next puzzle, or a new streak, ends the streak under way; no puzzle of the theme, no streak', () => {
  const { trainer, said, current, index, takeSaid } = streaking();
  trainer.startStreak();
  takeSaid();
  trainer.next();
  assert.equal(said[0], 'Sequência encerrada: nenhum exercício resolvido.');
  assert.equal(trainer.inStreak, false);
  trainer.startStreak();
  mateOnG7(current());
  takeSaid();
  trainer.startStreak();
  assert.deepEqual(takeSaid().slice(0, 2), ['Sequência encerrada: 1 exercício resolvido. Novo recorde!', puzzleText('StreakStart')]);
  // The new streak starts over at the easiest.
  assert.equal(index(current()), 4);
  trainer.setTheme('fork');
  trainer.startStreak();
  assert.deepEqual(takeSaid().slice(-1), [puzzleText('NoPuzzle')]);
  assert.equal(trainer.inStreak, false);
});

test('a storage the browser refuses keeps no best, and the streak goes on', () => {
  const refusing: StreakStorage = {
    getItem: () => { throw new Error('SecurityError'); },
    setItem: () => { throw new Error('QuotaExceededError'); },
  };
  const { trainer, current, index, takeSaid } = streaking(refusing);
  trainer.startStreak();
  mateOnG7(current());
  assert.equal(index(current()), 1);
  assert.equal(trainer.bestStreak, 0);
  assert.ok(takeSaid().includes(puzzleText('StreakCount', '1 exercício resolvido')));
});

test('the puzzles\' keys: the game window\'s, with Alt where the browser keeps Ctrl+N and Ctrl+Shift+N; all in the help', () => {
  const table: [{ key: string; shiftKey: boolean; ctrlKey: boolean; altKey: boolean }, string][] = [
    [{ key: 'n', shiftKey: false, ctrlKey: false, altKey: true }, 'PuzzleNext'],
    [{ key: 'd', shiftKey: false, ctrlKey: true, altKey: false }, 'PuzzleHint'],
    [{ key: 'D', shiftKey: true, ctrlKey: true, altKey: false }, 'PuzzleSolution'],
    [{ key: 'N', shiftKey: true, ctrlKey: false, altKey: true }, 'PuzzleRestart'],
    [{ key: 'P', shiftKey: true, ctrlKey: true, altKey: false }, 'PuzzleRepeat'],
    // The browser's new window is left to it.
    [{ key: 'n', shiftKey: false, ctrlKey: true, altKey: false }, ''],
  ];
  for (const [event, command] of table) assert.equal(commandOf(event) ?? '', command, JSON.stringify(event));
  const help = keysHelp();
  for (const line of ['Alt+N: nos exercícios, o próximo exercício.', 'Ctrl+Shift+D: nos exercícios, a solução.',
    'Alt+Shift+N: nos exercícios, recomeça o exercício.'])
    assert.ok(help.includes(line), line);
});
