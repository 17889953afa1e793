// Two players in Debian's Chromium play a short game through a real xadrez-server on the
// loopback address. After each opponent move the receiving page's accessibility tree is read
// (Chrome DevTools Protocol): the live region says the move once, in the desktop's words, and
// the focused cell keeps its name. axe-core audits every state of the page. Prints the
// benchmark figures (page weight, load to usable board, key to announcement) as it goes.
//
// node twobrowsers.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import {
  audit, expectHeard, focusedCellName, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser,
  startServer, timedKey, typeMove, untilLive, untilShown,
} from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let browser;

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  await register(base, 'ana', 'Ana Maria', 'segredo1');
  await register(base, 'bia', 'Bia', 'segredo1');
  const weight = ['app.js', 'style.css', 'index.html']
    .map((file) => gzipSync(readFileSync(join(values.page, file)), { level: 9 }).length)
    .reduce((a, b) => a + b);
  console.log(`figure: page weight ${(weight / 1024).toFixed(1)} KiB compressed (gzip -9: script, style, html)`);

  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  const bia = await openPlayer(browser, base, 'bia');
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
  const accepted = Date.now();
  await invitation.press('Enter');
  await bia.page.locator('#tabuleiro [tabindex="0"]:focus').waitFor();
  console.log(`figure: accepting an invitation to a usable board (focused cell) ${Date.now() - accepted} ms`);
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
  // The clock as the server keeps it (a game without a time limit: the time used), or, from a
  // server without the clock page, a plain sentence saying so.
  await ana.page.keyboard.press('F12');
  await untilLive(ana, /^(Brancas usaram [^;]+; pretas usaram [^.]+\. Corre o relógio das pretas\.|O servidor não informou o relógio\.)$/);
  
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
  await untilLive(bia, 'jogada dama preta de D8 até H4 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!');
  await expectHeard(ana, 'jogada dama preta de D8 até H4 xeque mate o rei caiu. Você levou xeque-mate. As pretas venceram o jogo.',
    'peão branco em F3');
  await audit(bia.page, 'game over');
  // A server without the clock page answers 404 there; nothing else may fail.
  for (const player of [ana, bia])
    assert.deepEqual(player.problems.filter((p) => !p.startsWith('404 /xadrez/chrelogio.asp')), [], `${player.name}: errors`);
  console.log(`announcements heard by ana: ${JSON.stringify(ana.heard)}`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server?.stop();
}
