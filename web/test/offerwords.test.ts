// The offers' sentences as the page says them, from tests/data/offer-words-cases.json: the
// game window's tests read the same cases.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/offer-words-cases.json';
import { rematchRefusedWords, rematchStateWords, rematchWords, takebackWords } from '../src/offerwords';

test('each takeback sentence in the game window\'s words', () => {
  assert.ok(table.takeback.length > 0);
  const named = new Set<string>();
  for (const c of table.takeback) {
    const words = takebackWords[c.words as keyof typeof takebackWords];
    const said = typeof words === 'function' ? words(c.opponent ?? '') : words;
    assert.equal(said, c.text, JSON.stringify(c));
    named.add(c.words);
  }
  // A sentence the page has and the cases lack would go unchecked.
  assert.deepEqual([...named].sort(), Object.keys(takebackWords).sort());
});

test('each rematch state and refusal in the game window\'s words', () => {
  assert.ok(table.rematchStates.length > 0 && table.rematchRefusals.length > 0);
  for (const c of table.rematchStates)
    assert.equal(rematchStateWords(c.state, c.opponent, c.nowWhite), c.text, JSON.stringify(c));
  for (const c of table.rematchRefusals)
    assert.equal(rematchRefusedWords(c.reason, c.opponent), c.text, JSON.stringify(c));
  assert.deepEqual({ ...rematchWords }, table.rematch);
});
