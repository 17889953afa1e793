// Typed moves of any form against the legal moves of a position.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { readTypedMove } from '../src/typedmove';
import { squareName } from '../src/squares';

function reading(fen: string, typed: string): string {
  const result = readTypedMove(new Chess(fen), typed);
  if (result.kind === 'error') return `erro: ${result.message}`;
  const squares = squareName(result.from) + squareName(result.to);
  return result.kind === 'choosePromotion' ? `escolher ${squares}` : squares + (result.promotion ?? '');
}

test('typed moves', () => {
  const start = new Chess().fen();
  const open = 'r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5';
  const capture = 'rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2';
  const promotion = '8/4P1k1/8/8/8/8/6K1/8 w - - 0 1';
  const twoKnights = '4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1';
  const table: [string, string, string][] = [
    [start, 'E2E4', 'E2E4'],
    [start, ' e2 e4 ', 'E2E4'],
    [start, 'e2-e4', 'E2E4'],
    [start, 'e4', 'E2E4'],
    [start, 'Cf3', 'G1F3'],
    [start, 'cf3', 'G1F3'],
    [start, 'Cf3+', 'G1F3'],
    [start, 'E2E5', 'erro: Jogada ilegal: E2E5.'],
    [start, 'Dd4', 'erro: Jogada ilegal: Dd4.'],
    [start, 'O-O', 'erro: Jogada ilegal: O-O.'],
    [start, 'xyz', 'erro: Jogada não entendida: xyz.'],
    [start, '', 'erro: Digite uma jogada, por exemplo E2E4 ou Cf3.'],
    [start, 'e2e4'.repeat(5), 'erro: Jogada não entendida.'],
    [start, '<script>', 'erro: Jogada não entendida: <script>.'],
    [open, 'O-O', 'E1G1'],
    [open, '0-0', 'E1G1'],
    [capture, 'exd5', 'E4D5'],
    [capture, 'e4d5', 'E4D5'],
    [capture, 'ed5', 'E4D5'],
    [capture, 'dxe4', 'erro: Jogada ilegal: dxe4.'],
    [promotion, 'e8=D', 'E7E8q'],
    [promotion, 'e8C', 'E7E8n'],
    [promotion, 'e7e8t', 'E7E8r'],
    [promotion, 'e8', 'escolher E7E8'],
    [promotion, 'E7E8', 'escolher E7E8'],
    [twoKnights, 'Cd2', 'erro: Jogada ambígua: Cd2. Diga a coluna ou a linha de origem.'],
    [twoKnights, 'Cbd2', 'B1D2'],
    [twoKnights, 'Cfd2', 'F1D2'],
    [twoKnights, 'Cgd2', 'erro: Jogada ilegal: Cgd2.'],
  ];
  for (const [fen, typed, expected] of table) assert.equal(reading(fen, typed), expected, typed);
});
