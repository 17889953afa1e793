// The two players the browser-against-browser tests start with: a real xadrez-server with
// Ana's and Bia's accounts, each in a page of her own, their logins, and Ana's invitation
// accepted by Bia.
import { parseArgs } from 'node:util';
import { launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer, untilShown } from './support.mjs';

/**
 * Runs `play` with the server (--server PATH/xadrez-server, serving --page PATH/jogar), its
 * address, the browser, the two players' pages, not yet logged in, and the page's folder;
 * prints "ok" when it passes; stops the browser and the server whatever happens.
 */
export async function withTwoPlayers(play) {
  const { values } = parseArgs({ options: { server: { type: 'string' }, page: { type: 'string' } } });
  skipWithoutBrowser();
  let server;
  let browser;
  try {
    server = await startServer(values.server, values.page);
    const { base } = server;
    await register(base, 'ana', 'Ana Maria', 'segredo1');
    await register(base, 'bia', 'Bia', 'segredo1');
    browser = await launchBrowser();
    const ana = await openPlayer(browser, base, 'ana');
    const bia = await openPlayer(browser, base, 'bia');
    await play({ server, base, browser, ana, bia, pageFolder: values.page });
    console.log('ok');
  } finally {
    await browser?.close();
    server?.stop();
  }
}

/** Ana logs in first, then Bia, each greeted with who else is on line. */
export async function logInBoth(ana, bia) {
  await logIn(ana, 'Olá, Ana Maria. Você está conectado. Ninguém mais on-line.');
  await logIn(bia, 'Olá, Bia. Você está conectado. Mais 1 usuário on-line.');
}

/** Bia's entry in Ana's list of users. */
export const biaInAnasList = (ana) => ana.page.getByRole('button', { name: 'Bia', exact: true });

/** Ana's invitation in Bia's list, with its clock's words ("5 minutos") when it has one. */
export const anasInvitation = (bia, control = '') =>
  bia.page.getByRole('button', { name: `Ana Maria Convite de jogo, ${control ? `${control}, ` : ''}para aceitar pressione enter.` });

/** Ana invites Bia to a game without a clock, Bia accepts, and Ana's board opens. */
export async function startGame(ana, bia) {
  const biaItem = biaInAnasList(ana);
  await untilShown(ana.page, biaItem);
  await biaItem.click();
  const invitation = anasInvitation(bia);
  await untilShown(bia.page, invitation);
  await invitation.press('Enter');
  await ana.page.locator('#jogo').waitFor({ state: 'visible', timeout: 20000 });
}
