// The recorded voice: the desktop's clip sequences for moves and squares, and each clip's
// file under the names the server serves.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import clipTable from '../../tools/clipgen/cliptable.tsv';
import { clipFileName, clipsOf } from '../src/clipfiles';
import { squareClips } from '../src/movewords';
import { playSpoken } from '../src/position';
import { squareOfName as sq } from '../src/squares';

const knownClips = new Set(clipTable.split('\n').map((line) => line.split('\t')[0]).filter((clip) => clip.endsWith('.wav')));

test('clip files have lower-case ASCII names the server serves', () => {
  const table: [string, string][] = [
    ['até.wav', 'clipe-ate.wav'], ['peão.wav', 'clipe-peao.wav'], ['E2.wav', 'clipe-e2.wav'],
    ['lA.wav', 'clipe-la.wav'], ['jogar.wav', 'clipe-jogar.wav'],
  ];
  for (const [clip, file] of table) assert.equal(clipFileName(clip), file);
  const files = [...knownClips].map(clipFileName);
  assert.equal(new Set(files).size, files.length, 'two clips share a file');
  for (const file of files) assert.match(file, /^[a-z0-9._-]+$/);
});

test('moves and squares play the desktop clip sequences', () => {
  const game = new Chess();
  const moves: [string, string, string | undefined, string][] = [
    ['e2', 'e4', undefined, 'jogar.wav pb.wav de.wav E2.wav até.wav E4.wav'],
    ['d7', 'd5', undefined, 'jogar.wav pp.wav de.wav D7.wav até.wav D5.wav'],
    ['e4', 'd5', undefined, 'jogar.wav pb.wav tomou.wav pp.wav D5.wav'],
    ['d8', 'd5', undefined, 'jogar.wav dp.wav tomou.wav pb.wav D5.wav'],
  ];
  for (const [from, to, promotion, clips] of moves) {
    const spoken = playSpoken(game, sq(from), sq(to), promotion);
    assert.equal(spoken.clips, clips);
    assert.ok(clipsOf(spoken.clips).every((clip) => knownClips.has(clip)), spoken.clips);
  }
  const promoting = new Chess('8/P6k/8/8/8/8/8/K7 w - - 0 1');
  assert.equal(playSpoken(promoting, sq('a7'), sq('a8'), 'q').clips,
    'jogar.wav pb.wav de.wav A7.wav até.wav A8.wav promook.wav');
  assert.deepEqual([squareClips('P', sq('e2')), squareClips(' ', sq('e3')), squareClips(' ', sq('a8')), squareClips('k', sq('h1'))],
    ['pb.wav E2.wav', 'E3.wav preto.wav', 'A8.wav branco.wav', 'rp.wav H1.wav']);
  assert.deepEqual(clipsOf(' jogar.wav  pb.wav ../x.wav E2'), ['jogar.wav', 'pb.wav']);
});
