// A browser player and a desktop player play each other through a real xadrez-server: Ana in
// Debian's Chromium invites João, whose centre is played here by its requests and whose game
// window is a real ktchess on Xvfb, typing its moves with xdotool. Each side hears the other's
// moves: Ana through the live region (read from the accessibility tree), João through
// ktchess's speech log. Ana mates João; both windows end the game.
//
// node browserdesktop.mjs --server PATH/xadrez-server --page PATH/jogar --ktchess PATH/ktchess
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import { centreLogIn, centreRequest, DesktopWindows, untilInvited } from './desktop.mjs';
import {
  expectHeard, launchBrowser, liveText, logIn, openPlayer, register, skipWithoutBrowser, startServer, typeMove, untilLive, untilShown,
} from './support.mjs';

const { values } = parseArgs({
  options: { server: { type: 'string' }, page: { type: 'string' }, ktchess: { type: 'string' } },
});
skipWithoutBrowser();
let server;
let browser;
const desktop = new DesktopWindows(values.ktchess);

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  await register(base, 'ana', 'Ana Maria', 'segredo1');
  await register(base, 'joao', 'João', 'segredo2');
  const joao = await centreLogIn(base, 'joao', 'segredo2');
  const { code: joaoCode, session } = joao;

  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Mais 1 usuário on-line.');
  const joaoItem = ana.page.getByRole('button', { name: 'João', exact: true });
  await untilShown(ana.page, joaoItem);
  await joaoItem.click();

  // João's centre sees the invitation on its next ping, accepts it and starts the window.
  const [anaCode, , , game] = await untilInvited(base, joao);
  await centreRequest(base, '/xadrez/games.asp', `txtcod=${game}&txtcod2=1&act=start&`, session);
  await desktop.start(base, ['1', game, joaoCode, anaCode, 'Ana Maria', 'João'], session);
  await desktop.untilHeard('inicio.wav vocepretas.wav');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  desktop.press('F2');
  await desktop.untilHeard('textoon.wav dgtjogo.wav');

  // Scholar's mate: Ana types, João types in his window's move field.
  const moves = [
    ['e4', 'jogar.wav pb.wav de.wav E2.wav até.wav E4.wav', 'E7E5', 'jogada peão preto de E7 até E5.'],
    ['Bc4', 'jogar.wav bb.wav de.wav F1.wav até.wav C4.wav', 'B8C6', 'jogada cavalo preto de B8 até C6.'],
    ['Dh5', 'jogar.wav db.wav de.wav D1.wav até.wav H5.wav', 'G8F6', 'jogada cavalo preto de G8 até F6.'],
  ];
  for (const [anaMove, joaoHears, joaoMove, anaHears] of moves) {
    await typeMove(ana, anaMove);
    await desktop.untilHeard(joaoHears);
    desktop.press(...joaoMove.split(''));
    await expectHeard(ana, anaHears, 'E2 vazia');
  }
  await typeMove(ana, 'Dxf7');
  await untilLive(ana, 'jogada dama branca tomou peão preto F7 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!');
  await desktop.untilHeard('jogar.wav db.wav tomou.wav pp.wav F7.wav');
  await desktop.untilHeard('mate.wav deitou.wav');
  // João's MATE line and the server's result come after: the ending is not said again.
  await ana.page.waitForTimeout(6000);
  assert.deepEqual(ana.heard.slice(-1), ['jogada dama branca tomou peão preto F7 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!']);
  assert.equal(await liveText(ana), ana.heard.at(-1));
  assert.deepEqual(ana.problems, [], `console errors: ${ana.problems.join(' | ')}`);
  console.log(`ktchess said: ${desktop.heard().join(' ')}`);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  desktop.stop();
  server?.stop();
}
