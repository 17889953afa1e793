// What the page shows and says while the engine downloads, on exact texts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { downloadFace, downloadWords } from '../src/enginedownload';

test('the download is shown in whole percents and said at its start, at each quarter and when the engine is ready', () => {
  assert.equal(downloadFace(0), 'Baixando o computador: 0%');
  assert.equal(downloadFace(0.456), 'Baixando o computador: 45%');
  const table: [number | null, number, boolean, string | null][] = [
    [null, 0.12, false, 'Baixando o computador: 12%. Você já pode jogar; o computador responde quando chegar.'],
    // An engine the browser held is ready before anything is said: nothing to say.
    [null, 1, true, null],
    [0.12, 0.2, false, null],
    [0.12, 0.25, false, 'Baixando o computador: 25%.'],
    [0.25, 0.49, false, null],
    [0.3, 0.8, false, 'Baixando o computador: 80%.'],
    [0.8, 1, false, 'Baixando o computador: 100%.'],
    [1, 1, false, null],
    [1, 1, true, 'O computador chegou.'],
    [0.3, 1, true, 'O computador chegou.'],
  ];
  for (const [lastSaid, now, ready, words] of table) assert.equal(downloadWords(lastSaid, now, ready), words, `${lastSaid} → ${now} ${ready}`);
});
