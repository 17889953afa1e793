// The page's board keys from tests/data/key-cases.json, which the game window's tests press
// too: the same key gives the same command, and the same answer on the same position.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import table from '../../tests/data/key-cases.json';
import { answerCommand, boardKeys, commandOf, keysHelp } from '../src/boardkeys';
import { squareClips } from '../src/movewords';
import { letterOn } from '../src/position';
import { squareNotUnderstood, squareOfName as sq, typedSquare } from '../src/squares';

const tidy = (clips: string | undefined) => (clips ?? '').split(' ').filter((clip) => clip !== '').join(' ');
type CaseKey = { key: string; shift?: boolean; ctrl?: boolean; alt?: boolean };
const eventOf = (c: CaseKey) => ({
  key: c.key === 'Space' ? ' ' : c.key.length === 1 ? c.key.toLowerCase() : c.key, shiftKey: !!c.shift, ctrlKey: !!c.ctrl, altKey: !!c.alt,
});
/** The key the page gives the case's command on: the window's, or the page's own where the browser keeps that one. */
const pageKey = (c: CaseKey & { page?: CaseKey }): CaseKey => c.page ?? c;

test('each of the game window\'s keys gives the same command on the page', () => {
  assert.ok(table.keys.length > 0);
  for (const c of table.keys) assert.equal(commandOf(eventOf(pageKey(c))), c.command, JSON.stringify(c));
  // The window's F3 and F11 are left to the browser.
  for (const key of ['F3', 'F11']) assert.equal(commandOf(eventOf({ key })), undefined, key);
  // A letter typed with Shift comes as a capital.
  assert.equal(commandOf({ key: 'C', shiftKey: true, ctrlKey: false }), 'FindPiece n');
  assert.equal(commandOf({ key: 'c', shiftKey: false, ctrlKey: false, altKey: true }), undefined);
  // With Alt, the four diagonals, as with Ctrl in the window.
  assert.deepEqual(['Home', 'PageUp', 'End', 'PageDown'].map((key) => commandOf(eventOf({ key, alt: true }))),
    ['CursorUpLeft', 'CursorUpRight', 'CursorDownLeft', 'CursorDownRight']);
});

test('a square typed to go to is read as the game window reads it', () => {
  assert.ok(table.goTo.length > 0);
  for (const c of table.goTo) {
    assert.equal(typedSquare(c.typed), c.to ? sq(c.to) : 0, JSON.stringify(c));
    // What names no square is said in the game window's words.
    if (!c.to) assert.equal(squareNotUnderstood(c.typed), c.said, JSON.stringify(c));
  }
});

test('the keys answer as the game window does on the cases\' position', () => {
  for (const c of table.keys) {
    if (!('cursor' in c) || !c.cursor) continue;
    const game = new Chess(`${table.placement} w - - 0 1`, { skipValidation: true });
    const cursor = sq(c.cursor);
    const answer = answerCommand(c.command, game, cursor);
    if (c.command === 'PickOrDrop') {
      // The board picks the piece up itself; it says the square as the window does.
      assert.equal(answer, null);
      assert.equal(`vocepegou.wav ${squareClips(letterOn(game, cursor), cursor)}`, c.clips, JSON.stringify(c));
      continue;
    }
    assert.ok(answer, JSON.stringify(c));
    assert.equal(answer.cursor, sq(c.to ?? ''), JSON.stringify(c));
    if ('words' in c && c.words) assert.equal(answer.said?.text, c.words, JSON.stringify(c));
    else assert.equal(tidy(answer.said?.clips), c.clips, JSON.stringify(c));
  }
});

test('the help lists every key the page answers', () => {
  const help = keysHelp().join('\n');
  for (const entry of boardKeys) assert.ok(help.includes(entry.help), entry.command);
  assert.match(help, /^Ctrl\+Home, Alt\+Home: diagonal para cima e à esquerda\.$/m);
  assert.match(help, /^Shift\+Espaço, Esc: desiste da peça que pegou\.$/m);
  assert.match(help, /^Ctrl\+Page Up, Alt\+Page Up: diagonal para cima e à direita\.$/m);
});
