// The endings as the page tells them, from tests/data/ending-words-cases.json: the game
// window's tests read the same cases.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import table from '../../tests/data/ending-words-cases.json';
import endingTable from '../../speech/spokenboard/endingtexts.tsv';
import { drawSentence, endingKeys, endingNews, GameEnd } from '../src/endings';
import { claimableDrawWords, drawnWords } from '../src/position';

test('each ending in the words the game window says', () => {
  assert.ok(table.endings.length > 0);
  for (const c of table.endings) {
    const news = endingNews(c.end as GameEnd, c.white, c.detail ?? '');
    assert.equal(news.text, c.text, JSON.stringify(c));
    assert.equal(news.clips ?? '', c.clips, JSON.stringify(c));
  }
});

test('each draw of the rules ends the game in the game window\'s words', () => {
  assert.ok(table.draws.length > 0);
  for (const c of table.draws) {
    const game = new Chess(c.fen);
    for (const move of c.moves ?? []) game.move({ from: move.slice(0, 2), to: move.slice(2, 4) });
    assert.equal(drawnWords(game) || claimableDrawWords(game), drawSentence(c.words), JSON.stringify(c));
  }
});

test('every key the page names is in the table', () => {
  const keys = new Set(endingTable.split('\n').map((line) => line.split('\t')[0]));
  for (const key of endingKeys) assert.ok(keys.has(key), key);
});
