// The browser page's figures on this machine: its weight without the engine, the time from
// opening /jogar/ to a board that takes keys (a first visit, then a later one whose files are
// revalidated), the bytes each visit fetched, and the time from a key on the board to the
// live region's change. A real xadrez-server on loopback, Debian's Chromium, headless.
//
//   node tools/page-bench/pagebench.mjs --server build/server/xadrez-server --page build/server/jogar [--rounds 10]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { launchBrowser, register, skipWithoutBrowser, startServer, timedKey } from '../../web/endtoend/support.mjs';

const { values } = parseArgs({
  options: { server: { type: 'string' }, page: { type: 'string' }, rounds: { type: 'string', default: '10' } },
});
skipWithoutBrowser();
const rounds = Math.max(1, Number(values.rounds));

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

const weight = ['app.js', 'style.css', 'index.html']
  .map((file) => gzipSync(readFileSync(join(values.page, file)), { level: 9 }).length)
  .reduce((a, b) => a + b);
console.log(`page weight without the engine: ${kib(weight)} (gzip -9 of script, style sheet, html)`);

const server = await startServer(values.server, values.page);
const browser = await launchBrowser();
try {
  await register(server.base, 'ana', 'Ana', 'segredo1');

  /** Opens the page, logs in and starts a game against the computer, until its board has the focus. */
  const startComputerGame = async (page) => {
    await page.goto(`${server.base}/jogar/`);
    await page.getByLabel('Login:').fill('ana');
    await page.getByLabel('Senha:').fill('segredo1');
    await page.getByRole('button', { name: 'Entrar' }).click();
    await page.getByRole('button', { name: 'Jogar contra o computador' }).click();
    await page.locator('#tabuleiro [tabindex="0"]:focus').waitFor();
  };

  /** One visit: opened, logged in, a game against the computer started, its board focused. */
  const visit = async (page) => {
    // Bytes as they came over the network: a file revalidated and taken from the browser's
    // cache brings none, whatever status the browser then reports for it.
    let fetched = 0;
    let revalidated = 0;
    const counting = async (response) => {
      const request = response.request();
      const [sizes, headers] = await Promise.all([request.sizes(), request.allHeaders()]);
      fetched += sizes.responseBodySize;
      if (headers['if-none-match'] && sizes.responseBodySize === 0) ++revalidated;
    };
    page.on('response', counting);
    const started = performance.now();
    await startComputerGame(page);
    const ms = performance.now() - started;
    // The engine is fetched as the game starts; its bytes count once it has come.
    await page.waitForTimeout(1500);
    page.off('response', counting);
    await page.getByRole('button', { name: 'Abandonar' }).click();
    await page.getByRole('button', { name: 'Voltar à lista' }).click();
    await page.getByRole('button', { name: 'Sair' }).click();
    return { ms, fetched, revalidated };
  };

  const first = [];
  const later = [];
  for (let round = 0; round < rounds; ++round) {
    const context = await browser.newContext();
    const page = await context.newPage();
    first.push(await visit(page));
    later.push(await visit(page));
    await context.close();
  }
  for (const [name, visits] of [['first visit', first], ['later visit', later]])
    console.log(`${name}: load to a usable board ${median(visits.map((v) => v.ms)).toFixed(0)} ms (median of ${rounds}), ` +
      `${kib(median(visits.map((v) => v.fetched)))} fetched, ${median(visits.map((v) => v.revalidated))} files revalidated without their bytes`);

  // Key to announcement: a pick-up and its putting back, on the board of a game just started.
  const context = await browser.newContext();
  const page = await context.newPage();
  await startComputerGame(page);
  const keys = [];
  for (let round = 0; round < 20; ++round) keys.push(await timedKey(page, 'Space'));
  console.log(`key to announcement: ${median(keys).toFixed(1)} ms median, ${Math.max(...keys).toFixed(1)} ms at most (20 keys)`);
} finally {
  await browser.close();
  server.stop();
}
