// The list of the player's games being played, and the words of going back into one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { liveGameItemWords, liveGamesBody, liveGamesGreeting, liveGameWords, opponentPresenceWords, readLiveGames, rejoinWords } from '../src/livegames';

test('the live games list is read line by line; an unreadable line is left out', () => {
  assert.equal(liveGamesBody(15), 'txtcod=15&act=lista&');
  const games = readLiveGames('31\t0\t16\tBia Souza\t600+5\r\n32\t1\t17\tCid\t\r\nx\t0\t16\tBia\t\r\n33\t2\t16\tBia\t\r\n34\t1\t0\tNinguém\t\r\n');
  assert.deepEqual(games, [
    { game: 31, playerNumber: 0, opponentCode: 16, opponentName: 'Bia Souza', control: { baseSeconds: 600, incrementSeconds: 5 } },
    { game: 32, playerNumber: 1, opponentCode: 17, opponentName: 'Cid', control: { baseSeconds: 0, incrementSeconds: 0 } },
  ]);
  assert.deepEqual(readLiveGames(''), []);
  const table: [string, string][] = [
    [liveGameWords(games[0]), 'Voltar à partida com Bia Souza: você joga com as brancas, 10 minutos mais 5 segundos por jogada.'],
    [liveGameWords(games[1]), 'Voltar à partida com Cid: você joga com as pretas, sem relógio.'],
    [liveGameItemWords('Bia'), 'Bia Partida em andamento, para voltar a ela pressione enter.'],
    [liveGamesGreeting(games.slice(0, 1)), 'Você tem uma partida em andamento, com Bia Souza.'],
    [liveGamesGreeting(games), 'Você tem 2 partidas em andamento, com Bia Souza, Cid.'],
    [liveGamesGreeting([]), ''],
    [rejoinWords('Bia', null, 'Sua vez. Você joga com as brancas.'), 'Você voltou à partida com Bia. Nenhuma jogada ainda. Sua vez. Você joga com as brancas.'],
    [rejoinWords('Bia', 'jogada peão preto de E7 até E5', 'aguarde a sua vez. Você joga com as pretas.'),
      'Você voltou à partida com Bia. Última jogada: jogada peão preto de E7 até E5. Aguarde a sua vez. Você joga com as pretas.'],
    [opponentPresenceWords('Bia', false), 'Bia saiu do servidor. A partida continua quando voltar.'],
    [opponentPresenceWords('Bia', true), 'Bia voltou ao servidor.'],
  ];
  for (const [words, expected] of table) assert.equal(words, expected);
});
