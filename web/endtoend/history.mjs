// "Minhas partidas" and the ratings in the page, through a real xadrez-server, in Debian's
// Chromium: Ana invites Bia to a rated five-minute game (the list describes Bia by her blitz
// rating), Bia mates in two, and each hears her new rating as the server recorded it. Ana then
// opens "Minhas partidas", hears the page and her ratings, downloads the game's PGN and all of
// them, opens the game and goes through its moves with the keys and the buttons, goes back,
// and opens the blitz "Classificação", where she hears her place. axe-core audits each new state.
//
// node history.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import {
  audit, expectHeard, focusedName, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer, typeMove,
  untilLive, untilShown,
} from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let browser;

/** A file the page handed to the browser as a download, by the button that made it. */
async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  return { name: download.suggestedFilename(), text: readFileSync(await download.path(), 'utf8') };
}

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  await register(base, 'ana', 'Ana Maria', 'segredo1');
  await register(base, 'bia', 'Bia', 'segredo1');
  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  const bia = await openPlayer(browser, base, 'bia');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Ninguém mais on-line.');
  await logIn(bia, 'Olá, Bia. Você está conectado. Mais 1 usuário on-line.');

  // A rated five-minute game: the invitation says so, and accepting it keeps it rated.
  const biaItem = ana.page.getByRole('button', { name: 'Bia', exact: true });
  await untilShown(ana.page, biaItem);
  await ana.page.getByLabel('Relógio dos seus convites:').selectOption({ label: '5 minutos' });
  await ana.page.getByLabel('Partida dos seus convites com relógio:').selectOption({ label: 'Valendo rating' });
  // The list asks for the ratings of the invitation's class: Bia's is her name's description.
  await untilShown(ana.page, ana.page.locator('#usuarios span.rating', { hasText: 'Rating blitz: 1.500, provisório' }));
  await biaItem.focus();
  assert.equal(await focusedName(ana), 'button: Bia (Rating blitz: 1.500, provisório)');
  await audit(ana.page, 'ratings in the list');
  await biaItem.click();
  await untilLive(ana, 'convite enviado para Bia, 5 minutos, valendo rating.');
  const invitation = bia.page.getByRole('button', { name: 'Ana Maria Convite de jogo, 5 minutos, valendo rating, para aceitar pressione enter.' });
  await untilShown(bia.page, invitation);
  await invitation.press('Enter');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  await typeMove(ana, 'f3');
  await expectHeard(bia, 'jogada peão branco de F2 até F3.', 'peão preto em E7');
  await typeMove(bia, 'e5');
  await expectHeard(ana, 'jogada peão preto de E7 até E5.', 'peão branco em E2');
  await typeMove(ana, 'g4');
  await expectHeard(bia, 'jogada peão branco de G2 até G4.', 'E7 vazia');
  await typeMove(bia, 'Dh4');

  // Each hears her own new rating once the server recorded the result, and sees it by the ending.
  const anaRating = await untilLive(ana, /^Seu rating de partidas blitz: 1\.[0-9]{3}, provisório, menos [0-9]+\.$/, 30000);
  const biaRating = await untilLive(bia, /^Seu rating de partidas blitz: 1\.[0-9]{3}, provisório, mais [0-9]+\.$/, 30000);
  assert.equal(await ana.page.locator('#novo-rating').innerText(), anaRating);
  assert.equal(await bia.page.locator('#novo-rating').innerText(), biaRating);
  await audit(bia.page, 'new rating');

  // Minhas partidas, from the list of users.
  await ana.page.getByRole('button', { name: 'Voltar à lista' }).click();
  await ana.page.getByRole('button', { name: 'Minhas partidas' }).click();
  const change = /menos ([0-9]+)/.exec(anaRating)[1];
  const item = `Contra Bia, de brancas, derrota por xeque-mate, 2 lances, ${new Date().getUTCDate()} de `;
  await untilLive(ana, /^Minhas partidas: 1 partida, página 1 de 1\. Seu rating: blitz 1[0-9]{3}, provisório\.$/);
  const focused = await focusedName(ana);
  assert.ok(focused.startsWith(`button: ${item}`) && focused.endsWith(`, valendo rating, menos ${change} pontos`), focused);
  await audit(ana.page, 'Minhas partidas');

  // The game's PGN and all of them, downloaded as files and said so.
  const one = await downloaded(ana.page, ana.page.getByRole('button', { name: /^Baixar PGN: Contra Bia/ }));
  assert.match(one.name, /^partida-[0-9]+\.pgn$/);
  assert.match(one.text, /1\. f3 .*e5 .*2\. g4 .*Qh4# .*0-1/s);
  await untilLive(ana, `Partida baixada no arquivo ${one.name}, na pasta de downloads do navegador.`);
  const all = await downloaded(ana.page, ana.page.getByRole('button', { name: 'Baixar todas (PGN)' }));
  assert.equal(all.name, 'minhas-partidas.pgn');
  assert.match(all.text, /\[White "Ana Maria"\]/);

  // Enter on the game: its replay on the board, from the first position, by the keys.
  await ana.page.locator('#lista-historico button.partida').first().press('Enter');
  await untilLive(ana, /^Revisão da partida: Contra Bia, .*O tabuleiro está no início, 4 lances a percorrer\. Ctrl\+seta para a direita avança um lance/);
  assert.equal(await focusedName(ana), 'peão branco em E2');
  await audit(ana.page, 'replay');
  await ana.page.keyboard.press('Control+ArrowRight');
  await untilLive(ana, 'jogada peão branco de F2 até F3.');
  await ana.page.keyboard.press('Control+ArrowRight');
  await untilLive(ana, 'jogada peão preto de E7 até E5.');
  await ana.page.keyboard.press('Control+ArrowLeft');
  await untilLive(ana, 'Voltou um lance. Última jogada: jogada peão branco de F2 até F3.');
  // The board's questions answer on the position reached; a piece is not played.
  await ana.page.keyboard.press('ArrowRight');
  await ana.page.keyboard.press('ArrowUp');
  assert.equal(await focusedName(ana), 'peão branco em F3');
  await ana.page.keyboard.press('Space');
  await untilLive(ana, /^Esta é a revisão de uma partida terminada\./);
  await ana.page.getByRole('button', { name: 'Fim' }).click();
  await untilLive(ana, /^Última jogada: jogada dama preta de D8 até H4 .*Fim da partida: Contra Bia/);
  assert.match(await ana.page.locator('#lista-jogadas').textContent(), /2\. peão branco de G2 até G4; dama preta de D8 até H4/);

  // Back to the list, on the game that was opened.
  await ana.page.getByRole('button', { name: 'Voltar a Minhas partidas' }).click();
  await untilLive(ana, 'Você voltou a Minhas partidas.');
  assert.ok((await focusedName(ana)).startsWith(`button: ${item}`));
  await ana.page.getByRole('button', { name: 'Voltar à lista de usuários' }).click();
  await untilLive(ana, 'Você voltou à lista de usuários on-line.');

  // The ranking of the invitation's class: Bia first, Ana after her.
  await ana.page.getByRole('button', { name: 'Classificação' }).click();
  const place = await untilLive(ana, /^Classificação blitz: 2 jogadores, página 1 de 1\. Você: 2º, Ana Maria, 1\.[0-9]{3} pontos, provisório, 1 partida\.$/);
  assert.equal(await focusedName(ana), 'combobox: Ritmo:');
  const lines = await ana.page.locator('#lista-classificacao li').allInnerTexts();
  assert.match(lines[0], /^1º, Bia, 1\.[0-9]{3} pontos, provisório, 1 partida$/);
  assert.equal(`Classificação blitz: 2 jogadores, página 1 de 1. Você: ${lines[1].replace(/, você$/, '')}.`, place);
  await audit(ana.page, 'Classificação');
  await ana.page.getByLabel('Ritmo:').selectOption({ label: 'Rápida' });
  await untilLive(ana, 'Classificação rápida: ninguém tem rating ainda.');
  await ana.page.getByRole('button', { name: 'Voltar à lista de usuários' }).click();
  await untilLive(ana, 'Você voltou à lista de usuários on-line.');
  for (const player of [ana, bia]) assert.deepEqual(player.problems, [], `${player.name}: errors`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server?.stop();
}
