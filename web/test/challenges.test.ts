// Open challenges in the page: the wire and words of tests/data/challenge-cases.json, which
// the programs' tests read too, and the desk walked as a player does: heard once, accepted
// with the side the server drew or refused in words, posted, withdrawn, and the player's own
// game started once when it is taken.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/challenge-cases.json';
import { ChallengeDesk } from '../src/challengedesk';
import {
  acceptChallengeBody, askingPing, ChallengeLine, challengeRefusalWords, challengeStartedBody, challengeWords, postChallengeBody,
  readChallengeLine, withdrawChallengeBody,
} from '../src/challenges';
import { pingBody } from '../src/requestbodies';
import type { Reply } from '../src/serverclient';
import { formatTimeControl, noClock, readTimeControl } from '../src/timecontrol';

const control = (wire: string) => readTimeControl(wire) ?? noClock;

test('challenge lines, words and bodies as the case file says', () => {
  assert.ok(table.lines.length > 0 && table.words.length > 0 && table.refusals.length > 0 && table.bodies.length > 0);
  for (const c of table.lines) {
    const read = readChallengeLine(c.line);
    assert.deepEqual(read && { ...read, control: formatTimeControl(read.control) }, c.reading, JSON.stringify(c));
  }
  for (const c of table.words)
    assert.equal(challengeWords({ name: c.name, control: control(c.control), rated: c.rated }), c.words);
  for (const c of table.refusals) assert.equal(challengeRefusalWords(c.reason), c.words);
  for (const c of table.bodies) {
    const bodies: Record<string, () => string> = {
      post: () => postChallengeBody(c.code, control(c.control ?? ''), c.rated ?? false),
      withdraw: () => withdrawChallengeBody(c.code),
      accept: () => acceptChallengeBody(c.code, c.id ?? 0),
      started: () => challengeStartedBody(c.code, c.id ?? 0),
      ping: () => askingPing(pingBody(c.code)),
    };
    assert.equal(bodies[c.kind](), c.body, JSON.stringify(c));
  }
});

const ok = (body: string): Reply => ({ status: 200, body, sessionRefused: false });
const refused = (refusal: string): Reply => ({ status: 409, body: '', sessionRefused: false, refusal });

/** A desk of player 7 whose posts are answered in turn and recorded, with everything it reports. */
function desk(answers: Reply[] = []) {
  const posts: string[] = [];
  const said: string[] = [];
  const started: ChallengeLine[] = [];
  const shown: string[] = [];
  let refreshes = 0;
  const client = { post: async (_path: string, body: string) => (posts.push(body), answers.shift() ?? ok('OK')) };
  const challenges = new ChallengeDesk(client, 7, {
    say: (text) => said.push(text),
    startGame: (line) => started.push(line),
    show: (items, ownOpen) => shown.push(`${items.map((i) => i.words).join(' / ')}${ownOpen ? ' (own open)' : ''}`),
    sessionEnded: () => said.push('session ended'),
    refresh: () => refreshes++,
  });
  return { challenges, posts, said, started, shown, refreshes: () => refreshes };
}

const users = '7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n';
const anas = 'DESAFIO\t31\t12\tAna\t600+5\t1\t0\t0\r\n';

test('a challenge is said once, and an acceptance plays the side drawn or says why not', async () => {
  const d = desk([refused('the challenge was accepted already'), ok('DESAFIO\t31\t12\tAna\t600+5\t1\t80\t0\r\n')]);
  d.challenges.pinged(users + anas, false);
  d.challenges.pinged(users + anas, false);
  assert.deepEqual(d.said, ['Ana: Procuro adversário: 10 minutos mais 5 segundos por jogada, valendo rating.']);
  assert.equal(d.shown.at(-1), 'Ana: Procuro adversário: 10 minutos mais 5 segundos por jogada, valendo rating');

  await d.challenges.accept(31);
  assert.equal(d.posts.at(-1), 'txtcod=7&act=aceitar&txtdesafio=31&');
  assert.equal(d.said.at(-1), 'O desafio já foi aceito.');
  assert.equal(d.refreshes(), 1);
  assert.equal(d.started.length, 0);

  await d.challenges.accept(31);
  assert.deepEqual(d.started.map((s) => [s.game, s.player, s.opponent]), [[80, 0, 12]]);
  await d.challenges.accept(99);
  assert.equal(d.posts.length, 2, 'a challenge not listed is not sent');
});

test('a challenge posted, refused a second time, withdrawn, and its game started once when taken', async () => {
  const d = desk([ok('OK'), refused('the player has a challenge open already'), ok('OK')]);
  await d.challenges.post(control('300+0'), true);
  assert.equal(d.posts.at(-1), 'txtcod=7&act=novo&txtrelogio=300+0&txtrating=1&');
  assert.equal(d.said.at(-1), 'Desafio lançado. Você: Procuro adversário: 5 minutos, valendo rating.');
  assert.ok(d.challenges.ownOpen);
  await d.challenges.post(noClock, true);
  assert.equal(d.said.at(-1), 'Você já tem um desafio aberto. Retire-o antes de lançar outro.');
  await d.challenges.withdraw();
  assert.equal(d.posts.at(-1), 'txtcod=7&act=retirar&');
  assert.equal(d.said.at(-1), 'Desafio retirado.');
  assert.ok(!d.challenges.ownOpen);

  const taken = 'DESAFIO\t40\t13\tBia\t\t0\t81\t1\r\n';
  d.challenges.pinged(users + taken, false);
  d.challenges.pinged(users + taken, false);
  assert.deepEqual(d.started.map((s) => [s.game, s.player, s.name]), [[81, 1, 'Bia']]);
  assert.equal(d.said.at(-1), 'Bia aceitou o seu desafio.');
  assert.deepEqual(d.posts.slice(3), ['txtcod=7&act=iniciado&txtdesafio=40&'], 'the start reported once');
});

test('during a game new challenges are listed but not said', () => {
  const d = desk();
  d.challenges.pinged(users + anas, true);
  assert.deepEqual(d.said, []);
  d.challenges.pinged(users + 'DESAFIO\t32\t7\tEu\t\t0\t0\t0\r\n', false);
  assert.equal(d.shown.at(-1), ' (own open)');
});
