// "Minhas partidas" in words, from tests/data/history-words-cases.json: the desktop centre's
// tests read the same lines and want the same sentences.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/history-words-cases.json';
import { codeBody, historyBody, readArchivedGame, readClassRatings, readHistoryHeader, readHistoryPage } from '../src/archivelines';
import { archiveFailureWords, gameWords, headerWords, ratingsWords } from '../src/historywords';

test('each archived game in the words the desktop centre says', () => {
  assert.ok(table.games.length > 0);
  for (const c of table.games) assert.equal(gameWords(readArchivedGame(c.line), c.player), c.said, c.line);
});

test('a page is read from its header; a reply without one is no page', () => {
  for (const c of table.headers) assert.equal(headerWords(readHistoryHeader(c.line)), c.said, c.line);
  for (const c of table.pages) assert.deepEqual(readHistoryPage(c.reply)?.games.map((game) => game.number) ?? null, c.games, c.reply);
});

test('the ratings and the refusals in words', () => {
  for (const c of table.ratings) assert.equal(ratingsWords(readClassRatings(c.reply)), c.said, c.reply);
  for (const c of table.failures) assert.equal(archiveFailureWords(c.status), c.said, String(c.status));
});

test('the archive pages\' bodies are the centre\'s', () => {
  assert.equal(historyBody(7, 3), 'txtcod=7&txtpagina=3&');
  assert.equal(codeBody(42), 'txtcod=42&');
});
