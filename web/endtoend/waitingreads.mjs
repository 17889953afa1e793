// Moves and invitations reach the other browser with no polling, through a real xadrez-server:
// each page holds one waiting relay read and one waiting ping, and the server answers them
// when there is news. The counts the server keeps (/metricas) and the requests each page
// started show it: an invitation and every move arrive on a request made before they were
// made, and while nobody moves no page asks anything; a restart of the server is survived.
// Prints the delivery figure: from a move's relay write sent (the line is stored after it) to
// its announcement in the other page.
//
// node waitingreads.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { anasInvitation, biaInAnasList, logInBoth, withTwoPlayers } from './players.mjs';
import { recordSaid, typeMove, untilLive, untilShown } from './support.mjs';

/** The replies the server sent for each page, from its metrics. */
async function repliesByPage(base) {
  const text = await (await fetch(`${base}/metricas`)).text();
  const counts = new Map();
  for (const [, page, count] of text.matchAll(/^xadrez_requests_total\{page="([^"]+)",status="\d+"\} (\d+)$/gm))
    counts.set(page, (counts.get(page) ?? 0) + Number(count));
  return { counts, held: Number(/^xadrez_waiting_reads (\d+)$/m.exec(text)?.[1] ?? NaN) };
}

/** The server's counts once it holds `count` requests, or after 5 s without. */
async function untilHeld(base, count) {
  let replies = await repliesByPage(base);
  for (let tries = 0; tries < 50 && replies.held !== count; ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    replies = await repliesByPage(base);
  }
  return replies;
}

/** The requests a page starts, with their bodies and the time each started; the replies of its relay reads and pings. */
function recordRequests(player) {
  player.requests = [];
  player.replies = [];
  player.page.on('request', (request) => player.requests.push({
    path: new URL(request.url()).pathname, body: request.postData() ?? '', at: Date.now(),
  }));
  player.page.on('response', (response) => {
    const path = new URL(response.url()).pathname;
    if (path !== '/includes/rec.asp' && path !== '/xadrez/logs.asp') return;
    const startedAt = response.request().timing().startTime;
    player.replies.push(response.text().then((text) => ({ path, startedAt, text }), () => null));
  });
}

/** The first reply of `player` to `path` that brought `pattern`. */
async function broughtBy(player, path, pattern) {
  const replies = await Promise.all(player.replies);
  const reply = replies.find((r) => r?.path === path && pattern.test(r.text));
  assert.ok(reply, `${player.name}: no reply to ${path} brought ${pattern}`);
  return reply;
}

/** Waits until `player`'s last request to `path`, started from `since` on, is one that waits. */
async function untilHolding(player, path, since = 0) {
  for (let tries = 0; tries < 200; ++tries) {
    const last = player.requests.filter((r) => r.path === path && r.at >= since).at(-1);
    if (last?.body.includes('espera=25')) return;
    await player.page.waitForTimeout(100);
  }
  assert.fail(`${player.name} holds no waiting request to ${path}`);
}

const started = (player, path, since) => player.requests.filter((r) => r.path === path && r.at >= since).length;

await withTwoPlayers(async ({ server, base, ana, bia }) => {
  for (const player of [ana, bia]) recordRequests(player);
  await logInBoth(ana, bia);

  // The invitation reaches Bia on the ping her page held before it was made.
  const biaItem = biaInAnasList(ana);
  await untilShown(ana.page, biaItem);
  await untilHolding(bia, '/xadrez/logs.asp');
  const invited = Date.now();
  await biaItem.click();
  const invitation = anasInvitation(bia);
  await invitation.waitFor({ state: 'visible', timeout: 20000 });
  const ping = await broughtBy(bia, '/xadrez/logs.asp', /\tAna Maria\t[1-9]/);
  assert.ok(ping.startedAt < invited, 'bia: the invitation came on a ping started before it was made');
  await invitation.press('Enter');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  await bia.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  for (const player of [ana, bia]) await recordSaid(player);

  // Each move reaches the other page on the relay read it started before the move was written.
  const moves = ['E2E4', 'E7E5', 'G1F3', 'B8C6', 'F1C4', 'G8F6', 'D2D3', 'F8E7', 'B1C3', 'D7D6', 'C1E3', 'C8E6'];
  const delivery = [];
  for (const [index, move] of moves.entries()) {
    const [mover, other] = index % 2 === 0 ? [ana, bia] : [bia, ana];
    await untilHolding(other, '/includes/rec.asp');
    // The write's start, on the clock of the reads' starts, and on the pages' own clock: the
    // line is stored between the write's start and its reply, whose way back to the mover may
    // take longer than the held read's to the other page, so the figure counts from the start.
    const sent = new Promise((resolve) => {
      const written = (response) => {
        if (new URL(response.url()).pathname !== '/includes/env.asp' || !response.request().postData()?.includes(move)) return;
        mover.page.off('response', written);
        resolve(response.request().timing().startTime);
      };
      mover.page.on('response', written);
    });
    await mover.page.evaluate(() => performance.clearResourceTimings());
    const before = Date.now();
    await typeMove(mover, move);
    const words = new RegExp(`de ${move.slice(0, 2)} até ${move.slice(2)}`);
    await untilLive(other, words);
    const sentAt = await sent;
    const writtenAt = await mover.page.evaluate(() => {
      const write = performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/includes/env.asp')).at(-1);
      return performance.timeOrigin + write.requestStart;
    });
    const announced = await other.page.evaluate((source) => window.__said.find(({ text }) => new RegExp(source).test(text))?.at, words.source);
    delivery.push(announced - writtenAt);
    const read = await broughtBy(other, '/includes/rec.asp', new RegExp(`-PLAY-${move}-`));
    assert.ok(read.startedAt < sentAt, `${other.name}: ${move} came on a read started before it was written`);
    assert.equal(started(other, '/xadrez/chgetlance.asp', before), 0, `${other.name}: no game poll for ${move}`);
  }
  delivery.sort((a, b) => a - b);
  const p50 = delivery[Math.floor(delivery.length / 2)];
  console.log(`figure: a move's relay write sent to its announcement in the other page (stored in between), p50 ${p50.toFixed(0)} ms, ` +
    `worst ${delivery.at(-1).toFixed(0)} ms (${delivery.length} moves: ${delivery.map((ms) => ms.toFixed(0)).join(' ')})`);

  // While nobody moves, nobody asks: the held reads and pings wait (a wait of 25 s may end once for each).
  await untilHolding(ana, '/includes/rec.asp');
  await untilHolding(bia, '/includes/rec.asp');
  const quiet = await untilHeld(base, 4);
  assert.equal(quiet.held, 4, 'two relay reads and two pings held');
  await ana.page.waitForTimeout(6000);
  const after = await repliesByPage(base);
  const asked = (page) => (after.counts.get(page) ?? 0) - (quiet.counts.get(page) ?? 0);
  console.log(`figure: replies in 6 s with nobody moving: relay reads ${asked('/includes/rec.asp')}, ` +
    `game polls ${asked('/xadrez/chgetlance.asp')}, pings ${asked('/xadrez/logs.asp')}`);
  assert.ok(asked('/includes/rec.asp') <= 2, `relay reads while nobody moved: ${asked('/includes/rec.asp')}`);
  assert.equal(asked('/xadrez/chgetlance.asp'), 0, 'no game poll while nobody moved');
  assert.ok(asked('/xadrez/logs.asp') <= 2, `pings while nobody moved: ${asked('/xadrez/logs.asp')}`);

  // The server restarts: the held reads are cut, tried again until it is back, and held
  // again; the game goes on, and the next move is said once.
  const problemsBefore = [ana, bia].map((player) => player.problems.length);
  await server.restart();
  const restarted = Date.now();
  for (const player of [ana, bia]) await untilHolding(player, '/includes/rec.asp', restarted);
  // A request that reaches the server while it stops is refused as busy (503), and tried again.
  for (const [index, player] of [ana, bia].entries()) {
    const during = player.problems.splice(problemsBefore[index]);
    assert.ok(during.every((problem) => problem.startsWith('503 ')), `${player.name}: ${during.join('; ')}`);
  }
  await typeMove(ana, 'A2A3');
  await untilLive(bia, 'jogada peão branco de A2 até A3.');
  await bia.page.waitForTimeout(1500);
  assert.equal(await bia.page.evaluate(() => window.__said.filter(({ text }) => text.includes('de A2 até A3')).length), 1,
    'bia: the move after the restart said once');

  // A resignation ends the game on both pages; their relay reads are no longer held.
  await bia.page.getByRole('button', { name: 'Abandonar' }).click();
  await untilLive(ana, /abandonou/);
  assert.equal((await untilHeld(base, 2)).held, 2, 'only the two pings held after the game');
  for (const player of [ana, bia]) assert.deepEqual(player.problems, [], `${player.name}: errors`);
});
