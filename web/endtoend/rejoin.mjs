// Back into a live game from the page, through a real xadrez-server, in Debian's Chromium: Bia
// closes her tab in the middle of a game with Ana; Ana hears that Bia left the server; Bia
// opens the page again, logs in, hears that a game waits, and goes back into it from "Partidas
// em andamento", where it stands; Ana hears her come back, and the game goes on.
// axe-core audits the list of live games.
//
// node rejoin.mjs --server PATH/xadrez-server --page PATH/jogar
import assert from 'node:assert/strict';
import { logInBoth, startGame, withTwoPlayers } from './players.mjs';
import { audit, expectHeard, focusedCellName, logIn, openPlayer, typeMove, untilLive } from './support.mjs';

await withTwoPlayers(async ({ base, browser, ana, bia }) => {
  await logInBoth(ana, bia);
  await startGame(ana, bia);
  await typeMove(ana, 'e4');
  await expectHeard(bia, 'jogada peão branco de E2 até E4.', 'peão preto em E7');
  await typeMove(bia, 'e5');
  await expectHeard(ana, 'jogada peão preto de E7 até E5.', 'E2 vazia');

  // Bia's tab closes: her reads of the game stop, and Ana hears it once the server has missed
  // them for a while.
  await bia.page.close();
  await untilLive(ana, 'Bia saiu do servidor. A partida continua quando voltar.', 90000);

  // Bia comes back in a new tab: the game waits for her, where it stands.
  const again = await openPlayer(browser, base, 'bia', { context: bia.context });
  await logIn(again, 'Olá, Bia. Você está conectado. Mais 1 usuário on-line. Você tem uma partida em andamento, com Ana Maria.');
  const rejoin = again.page.getByRole('button', { name: 'Sua partida contra Ana Maria, você joga com as pretas, sem relógio, lance 2' });
  await rejoin.waitFor();
  // Her list's entry for Ana says the game too; Enter on it would go back as well.
  await again.page.getByRole('button', { name: 'Ana Maria Partida em andamento, para voltar a ela pressione enter.' }).waitFor();
  await audit(again.page, 'live games');
  await rejoin.click();
  await untilLive(again, 'Você voltou à partida com Ana Maria. Última jogada: jogada peão preto de E7 até E5. ' +
    'Aguarde a sua vez. Você joga com as pretas.');
  assert.equal(await focusedCellName(again), 'E7 vazia');
  await untilLive(ana, 'Bia voltou ao servidor.', 90000);

  // The game goes on from where it stood.
  await typeMove(ana, 'Cf3');
  await expectHeard(again, 'jogada cavalo branco de G1 até F3.', 'E7 vazia');
  await typeMove(again, 'Cc6');
  await expectHeard(ana, 'jogada cavalo preto de B8 até C6.', 'E2 vazia');
  for (const player of [ana, again]) assert.deepEqual(player.problems, [], `${player.name}: errors`);
});
