// Exercícios in Debian's Chromium through a real xadrez-server, by keys only: the puzzle file
// is not fetched at the first visit, only when the player opens the puzzles (a failed fetch
// is said); a puzzle of the
// chosen theme is walked (a wrong move with its reason, two hints, the right move made with
// the cursor, a fresh start, the solution, the position again) and axe-core checks the
// puzzle screen. Prints the size of the puzzle data fetched.
//
// node puzzles.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import {
  audit, countingProxy, focusedCellName, focusedName, launchBrowser, logIn, openPlayer, recordSaid, register,
  skipWithoutBrowser, startServer, untilLive,
} from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let proxy;
let browser;

async function main() {
  server = await startServer(values.server, values.page);
  proxy = await countingProxy(server.base);
  await register(server.base, 'ana', 'Ana', 'segredo1');
  browser = await launchBrowser();
  const context = await browser.newContext();
  // The page draws among the puzzles nearest the rating: here always the nearest.
  await context.addInitScript(() => { Math.random = () => 0; });
  const player = await openPlayer(browser, proxy.base, 'ana', { context });
  const { page } = player;
  await logIn(player, 'Olá, Ana. Você está conectado. Ninguém mais on-line.');
  assert.equal(proxy.bytes('/jogar/puzzles.txt'), 0, 'the first visit fetches no puzzle');
  const firstFen = readFileSync(join(values.page, 'puzzles.txt'), 'utf8').split('\n').find((line) => line && !line.startsWith('#')).split(';')[0];
  assert.ok(!readFileSync(join(values.page, 'app.js'), 'utf8').includes(firstFen), 'the script carries no puzzle');
  const bundle = proxy.bytes('/jogar/app.js');
  await recordSaid(player);

  // Exercícios is a button of the centre, reached with Tab like the others.
  await page.getByRole('button', { name: 'Classificação' }).focus();
  await page.keyboard.press('Tab');
  assert.equal(await focusedName(player), 'button: Exercícios');
  // A fetch that fails is said, and the button may be pressed again.
  await page.route('**/jogar/puzzles.txt', (route) => route.abort());
  await page.keyboard.press('Enter');
  await untilLive(player, 'Não foi possível carregar os exercícios. Tente de novo em instantes.');
  await page.unroute('**/jogar/puzzles.txt');
  // The walk below follows the file's first 29 puzzles, whatever the tool added after them:
  // the real file is fetched (and measured), and the page is given its first lines.
  await page.route('**/jogar/puzzles.txt', async (route) => {
    const response = await route.fetch();
    const lines = (await response.text()).split('\n');
    await route.fulfill({ response, body: `${lines.slice(0, 30).join('\n')}\n` });
  });
  assert.equal(await focusedName(player), 'button: Exercícios');
  await page.keyboard.press('Enter');
  // The nearest to a new player's 1500 first, the file's first among equals.
  await untilLive(player, /^Vez das pretas\. Brancas: rei C1, dama B5, .*Último lance das brancas: cavalo branco de D5 até B6\. Sua vez\.$/);
  const fetched = proxy.bytes('/jogar/puzzles.txt');
  console.log(`figure: the puzzle data fetched on opening Exercícios: ${fetched} bytes (the file has ` +
    `${statSync(join(values.page, 'puzzles.txt')).size}); the first visit's script: ${bundle} bytes, no puzzle in it`);
  assert.ok(fetched > 0, 'the puzzles were fetched on opening');
  assert.equal(await focusedCellName(player), 'peão preto em E7');
  await audit(page, 'puzzle');

  // The theme, then Alt+N (the window's Ctrl+N, which the browser keeps) for the next puzzle.
  await page.getByLabel('Tema:').selectOption({ label: 'mate em um' });
  await untilLive(player, 'Exercícios de mate em um.');
  await page.keyboard.press('Alt+n');
  await untilLive(player, /^Vez das pretas\. Brancas: rei G1, dama H6, .*Último lance das brancas: peão branco de F2 até F4\. Sua vez\.$/);

  // A wrong move typed after F2: said with its reason, and taken back.
  await page.keyboard.press('F2');
  await page.keyboard.type('c5');
  await page.keyboard.press('Enter');
  await untilLive(player, 'jogada peão preto de C6 até C5. Errado. Esse lance não dá xeque. Tente outra vez.');
  await page.locator('#tabuleiro [tabindex="0"]').focus();
  assert.equal(await focusedCellName(player), 'E7 vazia');
  await page.keyboard.press('Control+d');
  await untilLive(player, 'Dica: a peça a jogar é dama preta em E2.');
  await page.keyboard.press('Control+d');
  await untilLive(player, 'Dica: ela vai para E1.');

  // The right move with the cursor: Shift+D finds the black queen, Space picks it up and drops it.
  await page.keyboard.press('Shift+D');
  assert.equal(await focusedCellName(player), 'dama preta em E2');
  await page.keyboard.press('Space');
  await untilLive(player, 'você pegou dama preta em E2.');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  await untilLive(player, 'jogada dama preta de E2 até E1 xeque mate o rei caiu. Certo! Exercício concluído com ajuda. Temas: mate em um.');

  // A fresh start (Alt+Shift+N), the solution (Ctrl+Shift+D), the position (Ctrl+Shift+P).
  await page.keyboard.press('Alt+Shift+N');
  await untilLive(player, /^Recomeçando o exercício\. Vez das pretas\. .*Sua vez\.$/);
  await page.keyboard.press('Control+Shift+D');
  await untilLive(player, 'Solução: dama preta de E2 até E1. Exercício concluído com ajuda. Temas: mate em um.');
  await page.keyboard.press('Control+Shift+P');
  await untilLive(player, /^Vez das pretas\. Brancas: rei G1, .*Último lance das brancas: peão branco de F2 até F4\.$/);
  await audit(page, 'puzzle finished');

  // Back to the centre.
  await page.getByRole('button', { name: 'Voltar à lista' }).click();
  await untilLive(player, 'Você voltou à lista de usuários on-line.');
  assert.deepEqual(player.problems, [], 'errors');
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  proxy?.close();
  server?.stop();
}
