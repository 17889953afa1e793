// Ratings on the wire and in words, from tests/data/ranking-cases.json, which the programs'
// tests read too: the presence line's rating, the ping that asks for it, the ranking's pages
// and words, the news after a rated game and the class of each time control.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/ranking-cases.json';
import { rankingBody, readRankingPage } from '../src/archivelines';
import { pingBody } from '../src/requestbodies';
import { readPresenceLine } from '../src/serverreplies';
import {
  presenceRatingWords, rankedWords, rankingHeaderWords, ratingNewsWords, speedClassName, speedClassOf,
} from '../src/ratingwords';
import { formatTimeControl, readTimeControl } from '../src/timecontrol';

test('presence lines carry the rating the ping asked for', () => {
  assert.ok(table.presenceLines.length > 0);
  for (const c of table.presenceLines) {
    const entry = readPresenceLine(c.line);
    assert.deepEqual({ ...entry, control: formatTimeControl(entry.control) },
      { code: c.code, name: c.name, state: c.state, game: c.game, control: c.control, rated: c.rated, rating: c.rating }, c.line);
  }
  for (const c of table.pings) assert.equal(pingBody(c.code, 0, c.speed), c.body, JSON.stringify(c));
  // A held ping names the class after its wait, as the server reads it.
  assert.equal(pingBody(15, 25, 'rapida'), 'txtcod=15&act=ping&espera=25&txtclasse=rapida&');
});

test('ranking pages and their words', () => {
  for (const c of table.rankingBodies) assert.equal(rankingBody(c.speed, c.page), c.body, JSON.stringify(c));
  assert.ok(table.rankingPages.length > 0);
  for (const c of table.rankingPages) assert.deepEqual(readRankingPage(c.reply), { header: c.header, players: c.players }, c.reply);
  assert.equal(readRankingPage('Default.htm'), null);
  assert.equal(readRankingPage('3\t2\t1\r\n'), null);
  for (const c of table.rankingWords) assert.equal(rankedWords(c.player), c.words, JSON.stringify(c));
});

test('the news after a rated game, and each time control\'s class', () => {
  assert.ok(table.ratingNews.length > 0);
  for (const c of table.ratingNews) assert.equal(ratingNewsWords(c.speed, c.rating, c.change), c.words, JSON.stringify(c));
  assert.ok(table.speedClasses.length > 0);
  for (const c of table.speedClasses) {
    const control = readTimeControl(c.control);
    assert.ok(control, c.control);
    assert.equal(speedClassOf(control) ?? '', c.speed, c.control);
  }
});

test('the page\'s own words of ratings', () => {
  const table: [string, string][] = [
    [presenceRatingWords('rapida', '1532'), 'Rating rápida: 1.532'],
    [presenceRatingWords('blitz', '1500?'), 'Rating blitz: 1.500, provisório'],
    [presenceRatingWords('classica', ''), ''],
    [rankingHeaderWords('rapida', 120, 1, 3), 'Classificação rápida: 120 jogadores, página 1 de 3'],
    [rankingHeaderWords('blitz', 1, 1, 1), 'Classificação blitz: 1 jogador, página 1 de 1'],
    [rankingHeaderWords('classica', 0, 1, 1), 'Classificação clássica: ninguém tem rating ainda'],
    [speedClassName('classica'), 'Clássica'],
  ];
  for (const [words, expected] of table) assert.equal(words, expected);
});
