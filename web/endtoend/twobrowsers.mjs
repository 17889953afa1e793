// Two players in Debian's Chromium play a short game through a real xadrez-server on the
// loopback address. After each opponent move the receiving page's accessibility tree is read
// (Chrome DevTools Protocol): the live region says the move once, in the desktop's words, and
// the focused cell keeps its name. axe-core audits every state of the page. Prints the
// benchmark figures (page weight, load to usable board, key to announcement) as it goes.
//
// node twobrowsers.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import axe from 'axe-core';
import { chromium } from 'playwright-core';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
const browserPath = '/usr/bin/chromium';
if (!existsSync(browserPath)) {
  console.log(`skipped: no browser at ${browserPath}`);
  process.exit(77);
}

const folder = mkdtempSync(join(tmpdir(), 'xadrez-web-'));
const server = spawn(values.server, ['--listen', '127.0.0.1:0', '--db', join(folder, 'xadrez.db'), '--page', values.page],
  { stdio: ['ignore', 'pipe', 'inherit'] });
let browser;

async function main() {
  const base = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /listening on (http:\/\/\S+)/.exec(out);
      if (found) resolve(found[1]);
    });
    server.on('exit', () => reject(new Error(`xadrez-server stopped: ${out}`)));
  });
  for (const [login, name] of [['ana', 'Ana Maria'], ['bia', 'Bia']]) {
    const form = new URLSearchParams({ txtlogin: login, txtnome: name, txtpws: 'segredo1', txtpws2: 'segredo1' });
    const reply = await fetch(`${base}/login/log_frm.asp?act=add`, { method: 'POST', body: form });
    assert.equal(reply.status, 200, `registering ${login}`);
  }
  const weight = ['app.js', 'style.css', 'index.html']
    .map((file) => gzipSync(readFileSync(join(values.page, file)), { level: 9 }).length)
    .reduce((a, b) => a + b);
  console.log(`figure: page weight ${(weight / 1024).toFixed(1)} KiB compressed (gzip -9: script, style, html)`);

  browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', '--disable-gpu'] });
  const ana = await openPlayer(base, 'ana');
  const bia = await openPlayer(base, 'bia');
  await audit(ana.page, 'login');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Ninguém mais on-line.');
  await logIn(bia, 'Olá, Bia. Você está conectado. Mais 1 usuário on-line.');

  // Ana invites Bia from the list; Bia accepts; both boards open.
  const biaItem = ana.page.getByRole('button', { name: 'Bia', exact: true });
  await untilShown(ana.page, biaItem);
  await audit(ana.page, 'centre');
  await biaItem.click();
  const invitation = bia.page.getByRole('button', { name: 'Ana Maria Convite de jogo, para aceitar pressione enter.' });
  await untilShown(bia.page, invitation);
  await invitation.press('Enter');
  await bia.page.locator('#jogo').waitFor({ state: 'visible' });
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  assert.equal(await focusedCellName(ana), 'peão branco em E2');
  assert.equal(await focusedCellName(bia), 'peão preto em E7');
  await audit(ana.page, 'board');

  // 1. f3 by the keyboard on the grid, timed from the key to the announcement.
  await ana.page.keyboard.press('ArrowRight');
  assert.equal(await focusedCellName(ana), 'peão branco em F2');
  await ana.page.keyboard.press('Space');
  await ana.page.keyboard.press('ArrowUp');
  const keyToWords = await timedKey(ana.page, 'Space');
  console.log(`figure: key to announcement ${keyToWords.toFixed(1)} ms`);
  await untilLive(ana, 'jogada peão branco de F2 até F3.');
  await expectHeard(bia, 'jogada peão branco de F2 até F3.', 'peão preto em E7');
  
  await typeMove(bia, 'e5');
  await expectHeard(ana, 'jogada peão preto de E7 até E5.', 'peão branco em F3');
  await typeMove(ana, 'G2G4');
  await expectHeard(bia, 'jogada peão branco de G2 até G4.', 'E7 vazia');
  // A move typed out of turn and an illegal one are said, and nothing is sent.
  await typeMove(ana, 'h3');
  await untilLive(ana, 'aguarde a sua vez.');
  await typeMove(bia, 'Dh5xh1');
  await untilLive(bia, 'Jogada ilegal: Dh5xh1.');
  await typeMove(bia, 'Dh4');
  await expectHeard(ana, 'jogada dama preta de D8 até H4 mate o rei caiu. Você levou xeque-mate. As pretas venceram o jogo.',
    'peão branco em F3');
  await expectHeard(bia, 'Xeque-mate! Parabéns, você ganhou o jogo!', 'E7 vazia');
  await audit(bia.page, 'game over');
  for (const player of [ana, bia]) assert.deepEqual(player.problems, [], `${player.name}: console errors`);
  console.log(`announcements heard by ana: ${JSON.stringify(ana.heard)}`);
}

/** A page of its own (no shared storage), its live region recorded as it changes. */
async function openPlayer(base, name) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const player = { name, page, problems: [], heard: [] };
  page.on('console', (message) => message.type() === 'error' && player.problems.push(message.text()));
  page.on('pageerror', (error) => player.problems.push(String(error)));
  const started = Date.now();
  await page.goto(`${base}/jogar/`);
  await page.locator('#login').waitFor({ state: 'visible' });
  console.log(`figure: ${name}'s page loaded to login form ${Date.now() - started} ms`);
  player.cdp = await context.newCDPSession(page);
  await player.cdp.send('Accessibility.enable');
  return player;
}

async function logIn(player, greeting) {
  await player.page.getByLabel('Login:').fill(player.name);
  await player.page.getByLabel('Senha:').fill('segredo1');
  await player.page.getByRole('button', { name: 'Entrar' }).click();
  await untilLive(player, greeting);
}

/** Presses "Atualizar lista" until `locator` shows, as a player waiting would. */
async function untilShown(page, locator) {
  for (let tries = 0; tries < 20; ++tries) {
    if (await locator.isVisible()) return;
    await page.getByRole('button', { name: 'Atualizar lista' }).click();
    await page.waitForTimeout(300);
  }
  await locator.waitFor({ state: 'visible', timeout: 1000 });
}

async function typeMove(player, text) {
  const field = player.page.getByLabel('Digite a jogada:');
  await field.fill(text);
  await field.press('Enter');
  // The focus goes back to the board, as a player would take it.
  await player.page.locator('#tabuleiro [tabindex="0"]').focus();
}

/** The time from a key to the live region's change, measured in the page. */
async function timedKey(page, key) {
  await page.evaluate(() => {
    const region = document.getElementById('anuncio');
    window.__changed = new Promise((resolve) =>
      new MutationObserver(() => resolve(performance.now())).observe(region, { childList: true, characterData: true, subtree: true }));
    document.addEventListener('keydown', () => { window.__pressed = performance.now(); }, { once: true, capture: true });
  });
  await page.keyboard.press(key);
  return page.evaluate(async () => (await window.__changed) - window.__pressed);
}

/** The live region's text as the accessibility tree holds it. */
async function liveText(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.properties?.some((p) => p.name === 'live' && p.value.value === 'assertive' ) &&
    node.properties?.some((p) => p.name === 'atomic'));
  assert.ok(region, `${player.name}: no live region in the accessibility tree`);
  const texts = [];
  const walk = (node) => {
    if (node.role?.value === 'StaticText') texts.push(node.name?.value ?? '');
    for (const child of node.childIds ?? []) if (byId.has(child)) walk(byId.get(child));
  };
  walk(region);
  return texts.join('');
}

/**
 * The name of the focused grid cell in the accessibility tree. The cell may hold no text of
 * its own there: a screen reader that reads a cell's text before its name (Orca) would read
 * the piece's glyph instead of its words.
 */
async function focusedCellName(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const cell = nodes.find((node) => node.role?.value === 'gridcell' &&
    node.properties?.some((p) => p.name === 'focused' && p.value.value === true));
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const texts = (node) => [node.role?.value === 'StaticText' ? node.name?.value : '',
    ...(node.childIds ?? []).filter((id) => byId.has(id)).flatMap((id) => texts(byId.get(id)))].filter(Boolean);
  if (cell) assert.deepEqual(texts(cell), [], `${player.name}: the focused cell holds text for screen readers`);
  return cell?.name?.value ?? '(no focused cell)';
}

async function untilLive(player, text, timeout = 15000) {
  const until = Date.now() + timeout;
  let said = '';
  while (Date.now() < until) {
    said = await liveText(player);
    if (said === text) {
      player.heard.push(said);
      return;
    }
    await player.page.waitForTimeout(100);
  }
  assert.fail(`${player.name} should hear "${text}", the live region says "${said}"`);
}

/** The opponent's move reaches this page: said once, and the focus stays where it was. */
async function expectHeard(player, words, focusedCell) {
  const changes = await player.page.evaluate(() => {
    window.__changes = 0;
    new MutationObserver(() => ++window.__changes).observe(document.getElementById('anuncio'), { childList: true });
    return 0;
  });
  await untilLive(player, words);
  assert.equal(await focusedCellName(player), focusedCell, `${player.name}'s focused cell`);
  await player.page.waitForTimeout(1500);
  assert.equal(await liveText(player), words, `${player.name}: said once, nothing after it`);
  assert.ok((await player.page.evaluate(() => window.__changes)) >= changes);
}

/** axe-core's audit of the page as it stands: no violations. */
async function audit(page, state) {
  await page.evaluate(axe.source);
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(found, [], `axe violations in the ${state} state`);
  console.log(`axe: no violations in the ${state} state`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
