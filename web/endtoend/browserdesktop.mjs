// A browser player and a desktop player play each other through a real xadrez-server: Ana in
// Debian's Chromium invites João, whose centre is played here by its requests and whose game
// window is a real ktchess on Xvfb, typing its moves with xdotool. Each side hears the other's
// moves: Ana through the live region (read from the accessibility tree), João through
// ktchess's speech log. Ana mates João; both windows end the game.
//
// node browserdesktop.mjs --server PATH/xadrez-server --page PATH/jogar --ktchess PATH/ktchess
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import {
  expectHeard, launchBrowser, liveText, logIn, openPlayer, register, skipWithoutBrowser, startServer, typeMove, untilLive, untilShown,
} from './support.mjs';

const { values } = parseArgs({
  options: { server: { type: 'string' }, page: { type: 'string' }, ktchess: { type: 'string' } },
});
skipWithoutBrowser();
let server;
let browser;
const desktop = { processes: [], home: mkdtempSync(join(tmpdir(), 'xadrez-ktchess-')) };

/** João's centre, played by its requests: login, ping, acceptance. */
async function centreRequest(base, path, body, session) {
  const reply = await fetch(`${base}${path}`, { method: 'POST', body, headers: session ? { 'X-Zidodi-Sessao': session } : {} });
  return reply.text();
}

/** Starts Xvfb and ktchess for an online game; resolves with the display. */
async function startGameWindow(base, parameters, session) {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  desktop.processes.push(xvfb);
  const display = await new Promise((resolve) => xvfb.stdout.once('data', (chunk) => resolve(`:${String(chunk).trim()}`)));
  const env = {
    ...process.env, DISPLAY: display, QT_QPA_PLATFORM: 'xcb', HOME: desktop.home, XDG_CONFIG_HOME: join(desktop.home, 'config'),
    XDG_RUNTIME_DIR: desktop.home, ZIDODI_AUDIO: 'null', ZIDODI_SPEECH_LOG: join(desktop.home, 'speech.log'),
    ZIDODI_SITE_URL: base, ZIDODI_GAME_URL: base, ZIDODI_SESSAO: session, ASAN_OPTIONS: 'detect_leaks=0',
  };
  desktop.processes.push(spawn(values.ktchess, parameters, { env, stdio: ['ignore', 'ignore', 'inherit'] }));
  desktop.display = display;
}

function xdotool(...args) {
  try {
    return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: desktop.display }, encoding: 'utf8' });
  } catch {
    return '';
  }
}

/** Keys on ktchess's main window, focused first (there is no window manager). */
function press(...keys) {
  const id = xdotool('search', '--name', '^Zidodi').split('\n')[0];
  if (id) xdotool('windowfocus', '--sync', id);
  xdotool('key', '--delay', '60', ...keys);
}

/** The clips and texts ktchess said, in order. */
function heard() {
  let log = '';
  try {
    log = readFileSync(join(desktop.home, 'speech.log'), 'utf8');
  } catch {
    return [];
  }
  return log.split('\n').map((line) => line.split(' ')).filter((f) => ['play', 'now', 'text'].includes(f[1])).map((f) => f.slice(2).join(' '));
}

async function untilHeard(clips, timeoutMs = 20000) {
  const wanted = clips.split(' ');
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const said = heard();
    for (let i = 0; i + wanted.length <= said.length; ++i)
      if (wanted.every((clip, k) => said[i + k] === clip)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`ktchess should say "${clips}"; it said: ${heard().slice(-12).join(' ')}`);
}

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  await register(base, 'ana', 'Ana Maria', 'segredo1');
  await register(base, 'joao', 'João', 'segredo2');
  const [joaoCode, , session] = (await centreRequest(base, '/xadrez/login.asp', 'txtlogin=joao&txtpws=segredo2&')).split('\t');
  assert.ok(Number(joaoCode) > 0 && session, 'João logs in');
  await centreRequest(base, '/xadrez/logs.asp', `txtcod=${joaoCode}&act=ping&`, session);

  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Mais 1 usuário on-line.');
  const joaoItem = ana.page.getByRole('button', { name: 'João', exact: true });
  await untilShown(ana.page, joaoItem);
  await joaoItem.click();

  // João's centre sees the invitation on its next ping, accepts it and starts the window.
  let invitation;
  for (let tries = 0; tries < 50 && !invitation; ++tries) {
    const lines = (await centreRequest(base, '/xadrez/logs.asp', `txtcod=${joaoCode}&act=ping&`, session)).split(/\r?\n/);
    invitation = lines.map((line) => line.split('\t')).find((f) => f[2] === '1' && Number(f[3]) > 0);
    if (!invitation) await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.ok(invitation, 'João is invited');
  const [anaCode, , , game] = invitation;
  await centreRequest(base, '/xadrez/games.asp', `txtcod=${game}&txtcod2=1&act=start&`, session);
  await startGameWindow(base, ['1', game, joaoCode, anaCode, 'Ana Maria', 'João'], session);
  await untilHeard('inicio.wav vocepretas.wav');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  press('F2');
  await untilHeard('textoon.wav dgtjogo.wav');

  // Scholar's mate: Ana types, João types in his window's move field.
  const moves = [
    ['e4', 'jogar.wav pb.wav de.wav E2.wav até.wav E4.wav', 'E7E5', 'jogada peão preto de E7 até E5.'],
    ['Bc4', 'jogar.wav bb.wav de.wav F1.wav até.wav C4.wav', 'B8C6', 'jogada cavalo preto de B8 até C6.'],
    ['Dh5', 'jogar.wav db.wav de.wav D1.wav até.wav H5.wav', 'G8F6', 'jogada cavalo preto de G8 até F6.'],
  ];
  for (const [anaMove, joaoHears, joaoMove, anaHears] of moves) {
    await typeMove(ana, anaMove);
    await untilHeard(joaoHears);
    press(...joaoMove.split(''));
    await expectHeard(ana, anaHears, 'E2 vazia');
  }
  await typeMove(ana, 'Dxf7');
  await untilLive(ana, 'jogada dama branca tomou peão preto F7 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!');
  await untilHeard('jogar.wav db.wav tomou.wav pp.wav F7.wav');
  await untilHeard('mate.wav deitou.wav');
  // João's MATE line and the server's result come after: the ending is not said again.
  await ana.page.waitForTimeout(6000);
  assert.deepEqual(ana.heard.slice(-1), ['jogada dama branca tomou peão preto F7 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!']);
  assert.equal(await liveText(ana), ana.heard.at(-1));
  assert.deepEqual(ana.problems, [], `console errors: ${ana.problems.join(' | ')}`);
  console.log(`ktchess said: ${heard().join(' ')}`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  for (const child of desktop.processes.reverse()) child.kill('SIGTERM');
  server?.stop();
  rmSync(desktop.home, { recursive: true, force: true });
}
