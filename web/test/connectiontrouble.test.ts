// When a failing connection is told, step by step, from tests/data/connection-trouble-cases.json:
// the game window's tests read the same cases.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/connection-trouble-cases.json';
import { ConnectionTrouble, connectionWords, troubleAfterMs } from '../src/connectiontrouble';
import { endingText } from '../src/endings';

test('each outcome brings the news the game window brings', () => {
  assert.equal(table.afterMs, troubleAfterMs);
  assert.ok(table.cases.length > 0);
  for (const c of table.cases) {
    const trouble = new ConnectionTrouble();
    for (const step of c.steps)
      assert.equal(step.worked ? trouble.worked() : trouble.failed(step.at, table.afterMs), step.news, `${c.name}: ${JSON.stringify(step)}`);
  }
});

test('the news in the table\'s words', () => {
  assert.equal(connectionWords('lost'), endingText('ConnectionLost'));
  assert.equal(connectionWords('back'), endingText('ConnectionBack'));
  assert.notEqual(connectionWords('lost'), '');
  assert.equal(connectionWords(''), '');
});
