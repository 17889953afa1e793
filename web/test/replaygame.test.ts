// A finished game gone through a move at a time, and the new rating read from the archive
// after a game, as the server recorded it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { historyBody } from '../src/archivelines';
import { ratingReadPausesMs, readNewRating } from '../src/ratingnews';
import { recordedMoves, ReplayGame } from '../src/replaygame';
import type { Reply } from '../src/serverclient';

// As the server writes it: tags, clock comments, the result.
const pgn = `[Event "Zidodi"]
[Site "?"]
[Date "2026.12.12"]
[Round "-"]
[White "Ana"]
[Black "Eu"]
[Result "0-1"]
[TimeControl "600+5"]
[Termination "normal"]

1. f3 {[%clk 0:09:58]} e5 {[%clk 0:09:59]} 2. g4 {[%clk 0:09:57]} Qh4# {[%clk 0:09:58]} 0-1
`;

function replayOf(text: string) {
  const said: string[] = [];
  let changes = 0;
  const moves = recordedMoves(text);
  assert.ok(moves);
  const game = new ReplayGame(moves, false, 'Contra Ana, de pretas, vitória por xeque-mate', {
    say: (words) => said.push(words), changed: () => (changes += 1), choosePromotion: () => assert.fail('no promotion'),
  });
  return { game, said, changes: () => changes };
}

test('a replay starts at the first position and says each move as it goes, then the end', () => {
  const { game, said } = replayOf(pgn);
  game.start();
  assert.match(said[0], /^Revisão da partida: Contra Ana, de pretas, vitória por xeque-mate\. O tabuleiro está no início, 4 lances a percorrer\./);
  assert.equal(game.board.history().length, 0);
  game.forward();
  assert.equal(said.at(-1), 'jogada peão branco de F2 até F3');
  game.forward();
  game.forward();
  game.forward();
  assert.equal(game.board.isCheckmate(), true);
  assert.equal(said.at(-1), 'Fim da partida: Contra Ana, de pretas, vitória por xeque-mate');
  // Past the end, the end again; nothing is played.
  game.forward();
  assert.equal(said.at(-1), 'Fim da partida: Contra Ana, de pretas, vitória por xeque-mate');
  assert.deepEqual(game.position, { played: 4, total: 4 });
});

test('a replay goes back a move, to the start and to the end without saying the moves between', () => {
  const { game, said } = replayOf(pgn);
  game.forward();
  game.forward();
  game.back();
  assert.equal(said.at(-1), 'Voltou um lance. Última jogada: jogada peão branco de F2 até F3');
  game.back();
  assert.equal(said.at(-1), 'Início da partida: nenhuma jogada ainda.');
  game.back();
  assert.equal(said.at(-1), 'Início da partida: nenhuma jogada ainda.');
  const before = said.length;
  game.toEnd();
  assert.deepEqual(said.slice(before), [
    'Última jogada: jogada dama preta de D8 até H4 xeque mate o rei caiu', 'Fim da partida: Contra Ana, de pretas, vitória por xeque-mate',
  ]);
  assert.equal(game.board.history().length, 4);
  game.toStart();
  assert.equal(game.board.history().length, 0);
  assert.equal(said.at(-1), 'Início da partida: nenhuma jogada ainda.');
});

test('nothing is played or offered in a replay', () => {
  const { game, said } = replayOf(pgn);
  assert.match(game.whyNotNow().text, /^Esta é a revisão de uma partida terminada\. Ctrl\+seta para a direita avança um lance/);
  game.playOwn(53, 37);
  assert.equal(game.board.history().length, 0);
  game.resign();
  game.offerDraw();
  assert.equal(game.over, false);
  assert.equal(said.at(-1), 'Esta é a revisão de uma partida terminada.');
});

test('a text that is no game is no replay; a game without moves is one', () => {
  assert.equal(recordedMoves('1. e4 e5 2. Ke3 Ke6 *'), null);
  assert.deepEqual(recordedMoves('[Result "*"]\n\n*\n'), []);
});

/** A client that answers the history page with `replies` in turn. */
function archiveClient(replies: Reply[]) {
  const posted: string[] = [];
  return {
    posted,
    post: async (path: string, body: string): Promise<Reply> => {
      posted.push(`${path} ${body}`);
      return replies.shift() ?? { status: 0, body: '', sessionRefused: false };
    },
  };
}
const page = (lines: string[]): Reply => ({ status: 200, body: `${lines.length}\t1\t1\r\n${lines.join('\r\n')}\r\n`, sessionRefused: false });
const rated = '9\t2026-12-14\t7\tEu\t12\tAna\t1-0\tmate\t600+5\trapida\t1\t41\t1532\t+14\t1488\t-14';
const older = '8\t2026-12-13\t7\tEu\t12\tAna\t0-1\tmate\t600+5\trapida\t1\t41\t1518\t-10\t1502\t+10';

test('the new rating is read again until the server has recorded the game', async () => {
  const client = archiveClient([page([older]), { status: 0, body: '', sessionRefused: false }, page([rated, older])]);
  const pauses: number[] = [];
  const words = await readNewRating(client, 7, 9, async (ms) => void pauses.push(ms), () => false);
  assert.equal(words, 'Seu rating de partidas rápidas: 1.532, mais 14');
  assert.deepEqual(pauses, ratingReadPausesMs.slice(0, 3));
  assert.deepEqual(client.posted, Array(3).fill(`/xadrez/partidas.asp ${historyBody(7, 1)}`));
});

test('no new rating is said for a casual game, a game never recorded, or once the page stopped asking', async () => {
  const casual = rated.replace('\trapida\t1\t', '\trapida\t0\t');
  const none = async () => {};
  assert.equal(await readNewRating(archiveClient([page([casual])]), 7, 9, none, () => false), '');
  const never = archiveClient([]);
  assert.equal(await readNewRating(never, 7, 9, none, () => false), '');
  assert.equal(never.posted.length, ratingReadPausesMs.length);
  const stopped = archiveClient([page([rated])]);
  assert.equal(await readNewRating(stopped, 7, 9, none, () => true), '');
  assert.equal(stopped.posted.length, 0);
  const refused = archiveClient([{ status: 403, body: '', sessionRefused: true }]);
  assert.equal(await readNewRating(refused, 7, 9, none, () => false), '');
  assert.equal(refused.posted.length, 1);
});
