// A desktop window closed in the middle of a game and opened again, through a real
// xadrez-server: Ana plays in Debian's Chromium against João, whose centre is played by its
// requests and whose game window is a real ktchess on Xvfb. João's window ends at once, as a
// crash would, while his centre stays logged in (so presence says nothing); Ana hears that
// he left. The window is started again with the same command line, as the centre's "Partidas
// em andamento" starts it; it catches up with the relay, Ana hears him come back, and the game
// goes on. The server's clock runs eight times faster, so that his absence shows in seconds.
//
// node desktoprejoin.mjs --server PATH/xadrez-server --page PATH/jogar --ktchess PATH/ktchess
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import { centreLogIn, centreRequest, DesktopWindows, untilInvited } from './desktop.mjs';
import {
  expectHeard, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer, typeMove, untilLive, untilShown,
} from './support.mjs';

const { values } = parseArgs({
  options: { server: { type: 'string' }, page: { type: 'string' }, ktchess: { type: 'string' } },
});
skipWithoutBrowser();
let server;
let browser;
const desktop = new DesktopWindows(values.ktchess);

async function main() {
  // The first move's deadline is stretched to stay a minute or more of real time.
  server = await startServer(values.server, values.page, ['--clock-speed', '8', '--first-move-seconds', '3600']);
  const { base } = server;
  await register(base, 'ana', 'Ana Maria', 'segredo1');
  await register(base, 'joao', 'João', 'segredo2');
  const joao = await centreLogIn(base, 'joao', 'segredo2');

  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Mais 1 usuário on-line.');
  const joaoItem = ana.page.getByRole('button', { name: 'João', exact: true });
  await untilShown(ana.page, joaoItem);
  await joaoItem.click();
  const [anaCode, , , game] = await untilInvited(base, joao);
  await centreRequest(base, '/xadrez/games.asp', `txtcod=${game}&txtcod2=1&act=start&`, joao.session);
  const parameters = ['1', game, joao.code, anaCode, 'Ana Maria', 'João'];
  await desktop.start(base, parameters, joao.session);
  await desktop.untilHeard('inicio.wav vocepretas.wav');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
  await desktop.untilMoveField();
  await typeMove(ana, 'e4');
  await desktop.untilHeard('jogar.wav pb.wav de.wav E2.wav até.wav E4.wav');
  desktop.press(...'E7E5'.split(''));
  await expectHeard(ana, 'jogada peão preto de E7 até E5.', 'E2 vazia');

  // João's window ends; his centre goes on pinging, so the list of who is on line keeps him.
  await desktop.kill();
  const pinging = setInterval(() => void centreRequest(base, '/xadrez/logs.asp', `txtcod=${joao.code}&act=ping&`, joao.session), 2000);
  try {
    await untilLive(ana, 'João saiu do servidor. A partida continua quando voltar.', 60000);

    // The same command line again: the window reads the game from the relay where it stands.
    const from = desktop.heard().length;
    await desktop.start(base, parameters, joao.session);
    await untilLive(ana, 'João voltou ao servidor.', 60000);
    // Both sides' moves are put on his board again, his own too.
    await desktop.untilHeard('jogar.wav pb.wav de.wav E2.wav até.wav E4.wav jogar.wav pp.wav de.wav E7.wav até.wav E5.wav', { from });
    await desktop.untilMoveField(from);

    // The game goes on from where it stood, on both sides.
    await typeMove(ana, 'Cf3');
    await desktop.untilHeard('jogar.wav cb.wav de.wav G1.wav até.wav F3.wav', { from });
    desktop.press(...'B8C6'.split(''));
    await expectHeard(ana, 'jogada cavalo preto de B8 até C6.', 'E2 vazia');
  } finally {
    clearInterval(pinging);
  }
  assert.equal(ana.heard.filter((text) => text.startsWith('João saiu')).length, 1, 'the leaving is said once');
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
