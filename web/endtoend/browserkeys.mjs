// Which of the board's keys Chromium leaves to the page when a player types them. The other
// tests press keys through the DevTools protocol, which hands them to the page past the
// browser's own shortcuts; here Chromium has a window on Xvfb and the keys come from the X
// server (xdotool), as a keyboard's do. Ctrl+Page Up and Ctrl+Page Down change tabs and never
// reach the page, so the page also takes the diagonals with Alt, which do. Each key is
// followed by F9, which the page leaves alone: once F9 has come, the key before it has been
// dealt with, by the browser or by the page.
//
// node browserkeys.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { focusedCellName, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer } from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
for (const program of ['/usr/bin/Xvfb', '/usr/bin/xdotool']) {
  if (!existsSync(program)) {
    console.log(`skipped: no ${program}`);
    process.exit(77);
  }
}
let xvfb;
let server;
let browser;

async function main() {
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((resolve) => xvfb.stdout.once('data', (chunk) => resolve(`:${String(chunk).trim()}`)));
  const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  server = await startServer(values.server, values.page);
  await register(server.base, 'ana', 'Ana Maria', 'segredo1');
  browser = await launchBrowser({ display });
  const ana = await openPlayer(browser, server.base, 'ana');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Ninguém mais on-line.');
  await ana.page.getByRole('button', { name: 'Jogar contra o computador' }).click();
  await ana.page.locator('#tabuleiro [tabindex="0"]:focus').waitFor();
  assert.equal(await focusedCellName(ana), 'peão branco em E2');
  await ana.page.evaluate(() => {
    window.__keys = [];
    window.addEventListener('keydown', (event) => window.__keys.push(`${event.ctrlKey ? 'Ctrl+' : ''}${event.altKey ? 'Alt+' : ''}${event.key}`), true);
  });
  // There is no window manager: the window is given the keyboard directly.
  const chromiumWindow = xdotool('search', '--sync', '--onlyvisible', '--class', 'chromium').trim().split('\n').at(-1);
  xdotool('windowfocus', '--sync', chromiumWindow);

  // The key as xdotool names it, the key the page gets (none: the browser took it), the cell focused after it.
  const keys = [
    ['ctrl+Next', null, 'peão branco em E2'],
    ['alt+Prior', 'Alt+PageUp', 'F3 vazia'],
    ['alt+Next', 'Alt+PageDown', 'peão branco em G2'],
    ['ctrl+Prior', null, 'peão branco em G2'],
    ['alt+Home', 'Alt+Home', 'F3 vazia'],
    ['alt+End', 'Alt+End', 'peão branco em E2'],
    ['ctrl+Home', 'Ctrl+Home', 'D3 vazia'],
  ];
  for (const [key, reached, cell] of keys) {
    const before = await ana.page.evaluate(() => window.__keys.length);
    xdotool('key', '--clearmodifiers', key, 'F9');
    await ana.page.waitForFunction((count) => window.__keys.slice(count).includes('F9'), before);
    const got = (await ana.page.evaluate((count) => window.__keys.slice(count), before))
      .filter((name) => !['Control', 'Alt', 'Ctrl+Control', 'Alt+Alt', 'F9'].includes(name));
    assert.deepEqual(got, reached ? [reached] : [], `${key}: what reached the page`);
    assert.equal(await focusedCellName(ana), cell, key);
    console.log(`Chromium with a window: ${key} ${reached ? 'reaches the page' : 'is taken by the browser'}`);
  }
  assert.deepEqual(ana.problems, [], 'errors');
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server?.stop();
  xvfb?.kill();
}
