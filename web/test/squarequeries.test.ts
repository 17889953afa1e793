// What the page says about squares and moves, from tests/data/square-query-cases.json: the
// game window's tests read the same cases.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import table from '../../tests/data/square-query-cases.json';
import { moveClips, squareClips, squareInWords } from '../src/movewords';
import { attackersOf } from '../src/position';
import { squareOfName as sq } from '../src/squares';

test('what reaches a square, kings included', () => {
  assert.ok(table.reaching.length > 0);
  for (const c of table.reaching) {
    const game = new Chess(`${c.placement} w - - 0 1`, { skipValidation: true });
    assert.equal(attackersOf(game, sq(c.square)).clips ?? '', c.clips, JSON.stringify(c));
  }
});

test('squares under the cursor', () => {
  assert.ok(table.squares.length > 0);
  for (const c of table.squares) {
    assert.equal(squareClips(c.piece, sq(c.square)), c.clips, JSON.stringify(c));
    assert.equal(squareInWords(c.piece, sq(c.square)), c.words, JSON.stringify(c));
  }
});

test('moves in clips', () => {
  assert.ok(table.moves.length > 0);
  for (const c of table.moves) assert.equal(moveClips(c.moved, c.captured, sq(c.from), sq(c.to)), c.clips, JSON.stringify(c));
});
