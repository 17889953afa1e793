// An open challenge between browsers, through a real xadrez-server, in Debian's Chromium: Ana
// posts "Novo desafio" with five minutes, rated; Bia and Cid hear it once; Bia accepts it, and
// both pages open the game with the colours the server drew; Cid's list no longer offers it.
// axe-core audits the centre with a challenge listed.
//
// node challenges.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import { audit, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer, untilLive } from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let browser;

const words = 'Ana Maria: Procuro adversário: 5 minutos, valendo rating';

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  for (const [login, name] of [['ana', 'Ana Maria'], ['bia', 'Bia'], ['cid', 'Cid']])
    await register(base, login, name, 'segredo1');
  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  const bia = await openPlayer(browser, base, 'bia');
  const cid = await openPlayer(browser, base, 'cid');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Ninguém mais on-line.');
  await logIn(bia, 'Olá, Bia. Você está conectado. Mais 1 usuário on-line.');
  await logIn(cid, 'Olá, Cid. Você está conectado. Mais 2 usuários on-line.');

  await ana.page.getByLabel('Relógio dos seus convites:').selectOption({ label: '5 minutos' });
  await ana.page.getByLabel('Seu desafio, com o relógio dos convites:').selectOption({ label: 'Valendo rating' });
  await ana.page.getByRole('button', { name: 'Novo desafio' }).click();
  await untilLive(ana, 'Desafio lançado. Você: Procuro adversário: 5 minutos, valendo rating.');
  await ana.page.getByRole('button', { name: 'Retirar desafio' }).waitFor();
  // Heard by the others at once, on the pings the server held.
  // (after whatever else the live region holds, such as Cid's arrival for Bia)
  for (const player of [bia, cid]) await untilLive(player, /Ana Maria: Procuro adversário: 5 minutos, valendo rating\.$/);
  const offered = bia.page.getByRole('button', { name: words });
  await offered.waitFor();
  await audit(bia.page, 'challenge listed');

  await offered.press('Enter');
  for (const player of [ana, bia]) await player.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  await cid.page.getByRole('button', { name: words }).waitFor({ state: 'detached', timeout: 20000 });
  assert.ok(await cid.page.locator('#sem-desafios').isVisible(), 'Cid: no challenge left');
  for (const player of [ana, bia, cid]) assert.deepEqual(player.problems, [], `${player.name}: errors`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server?.stop();
}
