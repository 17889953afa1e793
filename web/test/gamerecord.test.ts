// The page's move list and PGN export.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { gamePgn, moveListWords } from '../src/gamerecord';

test('the move list says each full move on a line, as the moves were said', () => {
  const game = new Chess();
  for (const move of ['e4', 'e5', 'Qh5', 'Nc6', 'Bc4', 'Nf6', 'Qxf7#']) game.move(move);
  assert.deepEqual(moveListWords(game), [
    '1. peão branco de E2 até E4; peão preto de E7 até E5',
    '2. dama branca de D1 até H5; cavalo preto de B8 até C6',
    '3. bispo branco de F1 até C4; cavalo preto de G8 até F6',
    '4. dama branca tomou peão preto F7 xeque mate o rei caiu',
  ]);
  assert.deepEqual(moveListWords(new Chess()), []);
  // A game set up with black to move starts its list with black's move.
  const black = new Chess('4k3/8/8/8/8/8/p7/4K3 b - - 0 30');
  black.move('a1=Q+');
  assert.match(moveListWords(black)[0], /^30\. \.\.\. peão preto de A2 até A1/);
});

test('the PGN carries the tags the game window writes and the moves', () => {
  const game = new Chess();
  for (const move of ['f3', 'e5', 'g4', 'Qh4#']) game.move(move);
  const pgn = gamePgn(game, { online: true, white: 'Ana', black: 'Bia', date: new Date(2026, 11, 14) });
  for (const tag of ['[Event "Partida pela internet"]', '[Date "2026.12.14"]', '[White "Ana"]', '[Black "Bia"]', '[Result "0-1"]'])
    assert.ok(pgn.includes(tag), `${tag} in ${pgn}`);
  assert.ok(pgn.trimEnd().endsWith('1. f3 e5 2. g4 Qh4# 0-1'), pgn);
  // Read back by a PGN reader, it is the same game.
  const read = new Chess();
  read.loadPgn(pgn);
  assert.equal(read.fen(), game.fen());
  assert.match(gamePgn(new Chess(), { online: false, white: 'Você', black: 'Computador', date: new Date(2026, 0, 2) }),
    /\[Event "Partida do Zidodi"\][\s\S]*\[Date "2026\.01\.02"\][\s\S]*\[Result "\*"\]/);
});
