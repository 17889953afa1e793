// The list of the player's games being played, and the words of going back into one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/live-games-cases.json';
import {
  allLiveGamesBody, listedGameWords, liveGameItemWords, liveGamesBody, liveGamesGreeting, moveNumber, readListedGame,
  readListedGames, readLiveGames, rejoinWords,
} from '../src/livegames';
import { inviteBody } from '../src/requestbodies';
import { noClock, readTimeControl } from '../src/timecontrol';

test('the live games list is read line by line; an unreadable line is left out', () => {
  assert.equal(liveGamesBody(15), 'txtcod=15&act=lista&');
  const games = readLiveGames('31\t0\t16\tBia Souza\t600+5\r\n32\t1\t17\tCid\t\r\nx\t0\t16\tBia\t\r\n33\t2\t16\tBia\t\r\n34\t1\t0\tNinguém\t\r\n');
  assert.deepEqual(games, [
    { game: 31, playerNumber: 0, opponentCode: 16, opponentName: 'Bia Souza', control: { baseSeconds: 600, incrementSeconds: 5 } },
    { game: 32, playerNumber: 1, opponentCode: 17, opponentName: 'Cid', control: { baseSeconds: 0, incrementSeconds: 0 } },
  ]);
  assert.deepEqual(readLiveGames(''), []);
  const words: [string, string][] = [
    [liveGameItemWords('Bia'), 'Bia Partida em andamento, para voltar a ela pressione enter.'],
    [liveGamesGreeting(games.slice(0, 1)), 'Você tem uma partida em andamento, com Bia Souza.'],
    [liveGamesGreeting(games), 'Você tem 2 partidas em andamento, com Bia Souza, Cid.'],
    [liveGamesGreeting([]), ''],
    [rejoinWords('Bia', null, 'Sua vez. Você joga com as brancas.'), 'Você voltou à partida com Bia. Nenhuma jogada ainda. Sua vez. Você joga com as brancas.'],
    [rejoinWords('Bia', 'jogada peão preto de E7 até E5', 'aguarde a sua vez. Você joga com as pretas.'),
      'Você voltou à partida com Bia. Última jogada: jogada peão preto de E7 até E5. Aguarde a sua vez. Você joga com as pretas.'],
  ];
  for (const [said, expected] of words) assert.equal(said, expected);
});

test('the bodies of the list of games being played and of a private invitation', () => {
  assert.ok(table.bodies.length > 0);
  for (const c of table.bodies) {
    const [code, other, control, rated, privateGame] = c.args as [number, number, string, boolean, boolean];
    const body = c.kind === 'own' ? liveGamesBody(code) : c.kind === 'all' ? allLiveGamesBody(code)
      : inviteBody(code, other, readTimeControl(control) ?? noClock, rated, privateGame);
    assert.equal(body, c.body, JSON.stringify(c));
  }
});

test('the lines of "Partidas em andamento", and their words', () => {
  assert.ok(table.lines.length > 0);
  for (const c of table.lines) {
    const game = readListedGame(c.line);
    const expected = c.game && {
      number: c.game.number, white: c.game.white, black: c.game.black, control: c.game.control, plies: c.game.plies, own: c.game.own,
    };
    assert.deepEqual(game, expected, JSON.stringify(c));
    if (game && c.game) assert.equal(moveNumber(game), c.game.moveNumber, JSON.stringify(c));
  }
  assert.equal(readListedGames(table.lines.map((c) => c.line).join('\r\n')).length, table.lines.filter((c) => c.game).length);
  assert.ok(table.words.length > 0);
  for (const c of table.words) {
    const game = readListedGame(c.line);
    assert.ok(game, c.line);
    assert.equal(listedGameWords(game), c.words, JSON.stringify(c));
  }
});
