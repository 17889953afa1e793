// The game against the computer on a slow link, in Debian's Chromium with the network
// throttled by the Chrome DevTools Protocol, through a real xadrez-server: at 600 kbit/s the
// engine's download takes longer than the engine's watchdog, yet the game goes on, the
// download is shown and said, and the computer plays once it arrives; a later visit fetches
// none of the engine's bytes. Prints the figures of a first visit on a 1.6 Mbit/s, 150 ms
// link: the time to a usable board and to the engine's first move.
//
// node slowlink.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import {
  audit, countingProxy, focusedCellName, launchBrowser, logIn, openPlayer, recordSaid, register, skipWithoutBrowser,
  startServer, untilLive,
} from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let proxy;
let browser;

/** A link of `kbits` kbit/s each way with `latency` ms on each request, in DevTools' terms. */
const link = (kbits, latency) => ({ latency, downloadThroughput: (kbits * 1000) / 8, uploadThroughput: (kbits * 1000) / 8 });
const computerMove = /(^|\. )jogada \S+ branc[oa] (de [A-H][1-8] até|tomou \S+) [A-H][1-8]\./;
const downloadSaid = /^Baixando o computador: \d+%\. Você já pode jogar; o computador responde quando chegar\.$/;

/** Starts a game against the computer at the first level with black: the computer moves first. */
async function playComputerWithBlack(player) {
  await player.page.getByLabel('Nível:').selectOption({ label: 'Iniciante' });
  await player.page.getByLabel('Suas peças:').selectOption({ label: 'Pretas' });
  const asked = Date.now();
  await player.page.getByRole('button', { name: 'Jogar contra o computador' }).click();
  await player.page.locator('#tabuleiro [tabindex="0"]:focus').waitFor();
  return { asked, usableMs: Date.now() - asked };
}

async function main() {
  server = await startServer(values.server, values.page);
  proxy = await countingProxy(server.base);
  await register(server.base, 'ana', 'Ana', 'segredo1');
  browser = await launchBrowser();

  // 600 kbit/s: the 1.7 MiB engine takes about 25 s, more than the 20 s the engine may stay
  // silent once ready. The player may play meanwhile, and hears the download.
  const slow = await openPlayer(browser, proxy.base, 'ana', { network: link(600, 150) });
  await logIn(slow, 'Olá, Ana. Você está conectado. Ninguém mais on-line.');
  await recordSaid(slow);
  const { asked } = await playComputerWithBlack(slow);
  assert.equal(await focusedCellName(slow), 'peão preto em E7');
  await untilLive(slow, downloadSaid, 20000);
  assert.equal(await slow.page.locator('#carga-computador').isVisible(), true, 'the download is shown');
  assert.match(await slow.page.locator('#texto-computador').innerText(), /^Baixando o computador: \d+%$/);
  await audit(slow.page, 'engine downloading');
  await untilLive(slow, computerMove, 120000);
  const said = await slow.page.evaluate(() => window.__said.map(({ text }) => text));
  console.log(`figure: at 600 kbit/s the computer's first move came ${Date.now() - asked} ms after the start; said: ${JSON.stringify(said)}`);
  assert.ok(!said.some((text) => text.includes('O computador não respondeu.')), 'the game was not ended');
  assert.ok(said.some((text) => text.includes('O computador chegou.')), 'the engine\'s arrival is said');
  assert.equal(await slow.page.locator('#carga-computador').isVisible(), false, 'the download is no longer shown');
  assert.ok(proxy.bytes('/jogar/stockfish') > 1700000, 'the engine crossed the link once');
  await slow.page.close();

  // A later visit in the same browser: the engine comes from the browser's cache, and none of
  // its bytes crosses the link.
  proxy.reset();
  const later = await openPlayer(browser, proxy.base, 'ana', { context: slow.context, network: link(600, 150) });
  await logIn(later, 'Olá, Ana. Você está conectado. Ninguém mais on-line.');
  await playComputerWithBlack(later);
  await untilLive(later, computerMove, 30000);
  const fetched = proxy.bytes('/jogar/stockfish');
  console.log(`figure: a later visit fetched ${fetched} engine bytes`);
  assert.equal(fetched, 0);
  for (const player of [slow, later]) assert.deepEqual(player.problems, [], `${player.name}: errors`);

  // A first visit on a 1.6 Mbit/s, 150 ms link, in a browser holding nothing.
  const first = await openPlayer(browser, proxy.base, 'ana', { network: link(1600, 150) });
  await logIn(first, 'Olá, Ana. Você está conectado. Ninguém mais on-line.');
  await recordSaid(first);
  const start = await playComputerWithBlack(first);
  await untilLive(first, computerMove, 60000);
  const arrived = await first.page.evaluate(() => window.__said.find(({ text }) => text.includes('O computador chegou.'))?.at);
  const moved = await first.page.evaluate(() => window.__said.at(-1).at);
  console.log(`figure: first visit at 1.6 Mbit/s, 150 ms: page to login form ${first.loadMs} ms, ` +
    `game start to usable board ${start.usableMs} ms, engine downloaded ${arrived ? arrived - start.asked : '?'} ms ` +
    `and its first move said ${moved - start.asked} ms after the start`);
  assert.deepEqual(first.problems, [], 'ana: errors');
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  proxy?.close();
  server?.stop();
}
