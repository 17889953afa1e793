// Moves and squares in the same words as the desktop's clips.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { clipWords, moveAnnouncement, moveClips, Spoken, squareInWords } from '../src/movewords';
import { attackersOf, piecesOf } from '../src/position';
import { squareOfName as sq } from '../src/squares';

test('move clips are the desktop clips', () => {
  const table: [string, string, string, string, string][] = [
    ['P', ' ', 'e2', 'e4', 'pb.wav de.wav E2.wav até.wav E4.wav'],
    ['R', 'p', 'a1', 'a5', 'tb.wav tomou.wav pp.wav A5.wav'],
    ['n', 'Q', 'f6', 'd5', 'cp.wav tomou.wav db.wav D5.wav'],
    ['K', ' ', 'e1', 'g1', 'roque.wav branco.wav'],
    ['k', ' ', 'e8', 'c8', 'longroque.wav preto.wav'],
    ['K', 'r', 'e1', 'g1', 'rb.wav tomou.wav tp.wav G1.wav'],
  ];
  for (const [moved, captured, from, to, clips] of table)
    assert.equal(moveClips(moved, captured, sq(from), sq(to)), clips);
});

test('announcements in words', () => {
  assert.equal(moveAnnouncement('P', ' ', sq('e2'), sq('e4'), false, false), 'jogada peão branco de E2 até E4');
  assert.equal(moveAnnouncement('R', 'p', sq('a1'), sq('a5'), true, false), 'jogada torre branca tomou peão preto A5 xeque');
  assert.equal(moveAnnouncement('q', ' ', sq('d8'), sq('h4'), true, true), 'jogada dama preta de D8 até H4 xeque mate o rei caiu');
  assert.equal(moveAnnouncement('k', ' ', sq('e8'), sq('g8'), false, false), 'jogada roque pequeno preto');
  assert.equal(clipWords('cair.wav parabensaba.wav'), 'parabéns, o adversário abandonou');
});

test('squares in words', () => {
  const table: [string, string, string][] = [
    ['P', 'e2', 'peão branco em E2'], [' ', 'e3', 'E3 vazia'], ['r', 'a8', 'torre preta em A8'],
    ['Q', 'd1', 'dama branca em D1'], ['n', 'g8', 'cavalo preto em G8'], ['x', 'h1', 'H1 vazia'],
  ];
  for (const [piece, square, words] of table) assert.equal(squareInWords(piece, sq(square)), words);
});

test('the answers to F8, Shift+F8 and A carry the clips the desktop says for them', () => {
  // The Spanish opening after 3.Bb5: knights on F3 and C6, the bishop on B5.
  const game = new Chess('r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3');
  const table: [Spoken, string][] = [
    [piecesOf(game, false), 'tp.wav A8.wav bp.wav C8.wav dp.wav D8.wav rp.wav E8.wav bp.wav F8.wav cp.wav G8.wav tp.wav H8.wav ' +
      'pp.wav A7.wav pp.wav B7.wav pp.wav C7.wav pp.wav D7.wav pp.wav F7.wav pp.wav G7.wav pp.wav H7.wav cp.wav C6.wav pp.wav E5.wav'],
    [attackersOf(game, sq('c6')), 'peão.wav preto.wav B7.wav peão.wav preto.wav D7.wav bispo.wav branco.wav B5.wav'],
    [attackersOf(game, sq('e5')), 'cavalo.wav preto.wav C6.wav cavalo.wav branco.wav F3.wav'],
    // The queen is named by its clip with its colour, which says "dama preta".
    [attackersOf(game, sq('e7')), 'dp.wav D8.wav rei.wav preto.wav E8.wav bispo.wav preto.wav F8.wav cavalo.wav preto.wav G8.wav cavalo.wav preto.wav C6.wav'],
  ];
  for (const [said, clips] of table) assert.equal(said.clips, clips, said.text);
  assert.equal(attackersOf(game, sq('e7')).text, 'Alcançam E7: dama preta em D8, rei preto em E8, bispo preto em F8, cavalo preto em G8, cavalo preto em C6.');
  assert.match(piecesOf(game, true).text, /, dama branca em D1,/);
  assert.equal(attackersOf(game, sq('e5')).text, 'Alcançam E5: cavalo preto em C6, cavalo branco em F3.');
  assert.deepEqual(attackersOf(game, sq('h5')), { text: 'Nenhuma peça alcança H5.' });
  assert.match(piecesOf(game, true).clips ?? '', /^bb\.wav B5\.wav pb\.wav E4\.wav .* tb\.wav H1\.wav$/);
});
