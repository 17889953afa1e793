// What the end-to-end tests of the page share: a real xadrez-server, accounts, a player's
// page in Chromium, and the accessibility tree read through the Chrome DevTools Protocol.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import axe from 'axe-core';
import { chromium } from 'playwright-core';

/** Debian's Chromium; the tests skip (exit 77) without it. */
export const browserPath = '/usr/bin/chromium';

/** Exits with the skip code when the browser is missing. */
export function skipWithoutBrowser() {
  if (!existsSync(browserPath)) {
    console.log(`skipped: no browser at ${browserPath}`);
    process.exit(77);
  }
}

/**
 * Chromium from the Debian package (playwright-core downloads no browser): headless, or with
 * a window on the X display `display`, where keys typed with xdotool reach it as a player's do.
 */
export function launchBrowser({ display = null } = {}) {
  const windowed = display ? { headless: false, env: { ...process.env, DISPLAY: display } } : {};
  return chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', '--disable-gpu'], ...windowed });
}

/**
 * A real xadrez-server with sessions on a free loopback port, given `options` beside its
 * listening address, database and page; `stop` ends it and removes its folder; `restart`
 * stops it and starts it again on the same port and database.
 */
export async function startServer(program, pageFolder, options = []) {
  const folder = mkdtempSync(join(tmpdir(), 'xadrez-web-'));
  let server = null;
  const launch = (listen) => new Promise((resolve, reject) => {
    server = spawn(program, ['--listen', listen, '--db', join(folder, 'xadrez.db'), '--page', pageFolder, ...options],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /listening on (http:\/\/\S+)/.exec(out);
      if (found) resolve(found[1]);
    });
    server.on('exit', () => reject(new Error(`xadrez-server stopped: ${out}`)));
  });
  const stop = () => {
    server.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  };
  try {
    const base = await launch('127.0.0.1:0');
    const restart = async () => {
      const stopped = new Promise((resolve) => server.once('exit', resolve));
      server.kill('SIGTERM');
      await stopped;
      await launch(new URL(base).host);
    };
    return { base, folder, stop, restart };
  } catch (error) {
    stop();
    throw error;
  }
}

/**
 * A proxy in front of the server that counts the reply bytes it passes on for each path: what
 * crossed the network, whatever the browser reports of its cache and its workers.
 */
export async function countingProxy(target) {
  const counted = new Map();
  const proxy = createServer((request, response) => {
    const path = new URL(request.url, target).pathname;
    const forwarded = httpRequest(new URL(request.url, target), { method: request.method, headers: request.headers }, (reply) => {
      response.writeHead(reply.statusCode, reply.headers);
      reply.on('data', (chunk) => counted.set(path, (counted.get(path) ?? 0) + chunk.length));
      reply.pipe(response);
    });
    forwarded.on('error', () => response.destroy());
    request.pipe(forwarded);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    base: `http://127.0.0.1:${proxy.address().port}`,
    /** The reply bytes passed on for the paths that start with `prefix` since the last reset. */
    bytes: (prefix) => [...counted].filter(([path]) => path.startsWith(prefix)).reduce((sum, [, size]) => sum + size, 0),
    reset: () => counted.clear(),
    close: () => { proxy.closeAllConnections(); proxy.close(); },
  };
}

/** Records, in the page, every text of the live region with the time it was put there. */
export async function recordSaid(player) {
  await player.page.evaluate(() => {
    window.__said = [];
    const region = document.getElementById('anuncio');
    new MutationObserver(() => window.__said.push({ text: region.textContent, at: Date.now() }))
      .observe(region, { childList: true, characterData: true, subtree: true });
  });
}

/** Registers an account through the browser's registration form. */
export async function register(base, login, name, password) {
  const form = new URLSearchParams({ txtlogin: login, txtnome: name, txtpws: password, txtpws2: password });
  const reply = await fetch(`${base}/login/log_frm.asp?act=add`, { method: 'POST', body: form });
  assert.equal(reply.status, 200, `registering ${login}`);
}

/**
 * A page of its own (no shared storage), its live region recorded as it changes. `context`
 * opens it in a browser context already used (its cache kept, as at a later visit);
 * `network` is the link the page has (Chrome DevTools' conditions: latency in ms, download
 * and upload in bytes a second), set before the page loads.
 */
export async function openPlayer(browser, base, name, { context = null, network = null } = {}) {
  context ??= await browser.newContext();
  const page = await context.newPage();
  const player = { name, page, context, problems: [], heard: [] };
  // A refused request is recorded with its address by the response handler below; the
  // console's own line for it names no address.
  page.on('console', (message) => message.type() === 'error' && !message.text().startsWith('Failed to load resource') &&
    player.problems.push(message.text()));
  page.on('pageerror', (error) => player.problems.push(String(error)));
  page.on('response', (response) => response.status() >= 400 &&
    player.problems.push(`${response.status()} ${new URL(response.url()).pathname} ${response.headers()['x-refusal'] ?? ''}`));
  player.cdp = await context.newCDPSession(page);
  if (network) {
    await player.cdp.send('Network.enable');
    await player.cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
  }
  const started = Date.now();
  await page.goto(`${base}/jogar/`);
  await page.locator('#login').waitFor({ state: 'visible', timeout: 60000 });
  player.loadMs = Date.now() - started;
  console.log(`figure: ${name}'s page loaded to login form ${player.loadMs} ms`);
  await player.cdp.send('Accessibility.enable');
  return player;
}

export async function logIn(player, greeting, password = 'segredo1') {
  await player.page.getByLabel('Login:').fill(player.name);
  await player.page.getByLabel('Senha:').fill(password);
  await player.page.getByRole('button', { name: 'Entrar' }).click();
  await untilLive(player, greeting);
}

/** Presses "Atualizar lista" until `locator` shows, as a player waiting would. */
export async function untilShown(page, locator) {
  for (let tries = 0; tries < 20; ++tries) {
    if (await locator.isVisible()) return;
    await page.getByRole('button', { name: 'Atualizar lista' }).click();
    await page.waitForTimeout(300);
  }
  await locator.waitFor({ state: 'visible', timeout: 1000 });
}

export async function typeMove(player, text) {
  const field = player.page.getByLabel('Digite a jogada:');
  await field.fill(text);
  await field.press('Enter');
  // The focus goes back to the board, as a player would take it.
  await player.page.locator('#tabuleiro [tabindex="0"]').focus();
}

/** The time from a key to the live region's change, measured in the page. */
export async function timedKey(page, key) {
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
export async function liveText(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const region = nodes.find((node) => node.properties?.some((p) => p.name === 'live' && p.value.value === 'polite') &&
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
export async function focusedCellName(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const cell = nodes.find((node) => node.role?.value === 'gridcell' &&
    node.properties?.some((p) => p.name === 'focused' && p.value.value === true));
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const texts = (node) => [node.role?.value === 'StaticText' ? node.name?.value : '',
    ...(node.childIds ?? []).filter((id) => byId.has(id)).flatMap((id) => texts(byId.get(id)))].filter(Boolean);
  if (cell) assert.deepEqual(texts(cell), [], `${player.name}: the focused cell holds text for screen readers`);
  return cell?.name?.value ?? '(no focused cell)';
}

/**
 * What a screen reader says of the focused element: a grid cell's name (as focusedCellName),
 * else its role, name and description ("button: Voltar à lista (Você abandonou a partida.)").
 */
export async function focusedName(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const focused = nodes.find((node) => node.properties?.some((p) => p.name === 'focused' && p.value.value === true) &&
    node.role?.value !== 'RootWebArea');
  if (!focused || focused.role?.value === 'gridcell') return focusedCellName(player);
  const description = focused.description?.value;
  return `${focused.role?.value}: ${focused.name?.value ?? ''}${description ? ` (${description})` : ''}`;
}

/** The names of the board's rows and of every named ancestor of the focused cell. */
export async function boardContext(player) {
  const { nodes } = await player.cdp.send('Accessibility.getFullAXTree');
  const parents = new Map(nodes.flatMap((node) => (node.childIds ?? []).map((id) => [id, node])));
  const cell = nodes.find((node) => node.role?.value === 'gridcell' &&
    node.properties?.some((p) => p.name === 'focused' && p.value.value === true));
  const ancestors = [];
  for (let node = cell && parents.get(cell.nodeId); node; node = parents.get(node.nodeId))
    if (node.name?.value) ancestors.push(`${node.role?.value}: ${node.name.value}`);
  return { rows: nodes.filter((node) => node.role?.value === 'row').map((node) => node.name?.value), ancestors };
}

export async function untilLive(player, text, timeout = 15000) {
  const until = Date.now() + timeout;
  let said = '';
  while (Date.now() < until) {
    said = await liveText(player);
    if (typeof text === 'string' ? said === text : text.test(said)) {
      player.heard.push(said);
      return said;
    }
    await player.page.waitForTimeout(100);
  }
  assert.fail(`${player.name} should hear "${text}", the live region says "${said}"`);
}

/** The opponent's move reaches this page: said once, and the focus is where it should be. */
export async function expectHeard(player, words, focusedCell) {
  const changes = await player.page.evaluate(() => {
    window.__changes = 0;
    new MutationObserver(() => ++window.__changes).observe(document.getElementById('anuncio'), { childList: true });
    return 0;
  });
  await untilLive(player, words);
  assert.equal(await focusedName(player), focusedCell, `${player.name}'s focus`);
  await player.page.waitForTimeout(1500);
  assert.equal(await liveText(player), words, `${player.name}: said once, nothing after it`);
  assert.ok((await player.page.evaluate(() => window.__changes)) >= changes);
}

/** axe-core's audit of the page as it stands: no violations. */
export async function audit(page, state) {
  await page.evaluate(axe.source);
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(found, [], `axe violations in the ${state} state`);
  console.log(`axe: no violations in the ${state} state`);
}
