// The page's opening name from tests/data/opening-name-cases.json, which the game window's
// tests play too: the same moves give the same sentence.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import table from '../../tests/data/opening-name-cases.json';
import { openingNameOf, readOpeningBook } from '../src/openingname';

test('the opening is named as the game window names it', () => {
  assert.ok(table.cases.length > 0);
  for (const c of table.cases) {
    const game = new Chess(c.start ? `${c.start} - - 0 1` : undefined);
    for (const move of c.moves) game.move({ from: move.slice(0, 2).toLowerCase(), to: move.slice(2).toLowerCase() });
    assert.equal(openingNameOf(game), c.words, JSON.stringify(c));
  }
});

test('the book is read as the programs read it', () => {
  const book = readOpeningBook('ignored\r\n*Primeira\r\nE2E4 E7E5\r\n\r\nD2D4 E5D4 \r\n*Segunda\nC2C4');
  assert.deepEqual(book, [
    { name: 'Primeira', moveLines: ['E2E4 E7E5', 'D2D4 E5D4 '] },
    { name: 'Segunda', moveLines: ['C2C4'] },
  ]);
});
