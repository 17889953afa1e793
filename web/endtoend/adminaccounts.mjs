// The administrator's account commands as a player meets them in the page, through a real
// xadrez-server and the real xadrez-admin: a one-time password is changed in the page (the
// new one typed twice) before the centre opens, and a disabled account is told so, not that
// its password is wrong; so is an account that waits after wrong passwords. axe-core audits
// the new-password form.
//
// node adminaccounts.mjs --server PATH/xadrez-server --admin PATH/xadrez-admin --page PATH/jogar
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { audit, focusedName, launchBrowser, logIn, openPlayer, register, skipWithoutBrowser, startServer, untilLive } from './support.mjs';

const { values } = parseArgs({ options: { server: { type: 'string' }, admin: { type: 'string' }, page: { type: 'string' } } });
skipWithoutBrowser();
let server;
let browser;

/** Runs xadrez-admin on the server's database; its standard error. */
function administer(...command) {
  const run = spawnSync(values.admin, ['--db', join(server.folder, 'xadrez.db'), ...command], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stderr;
}

async function main() {
  server = await startServer(values.server, values.page);
  const { base } = server;
  await register(base, 'ana', 'Ana', 'segredo1');
  await register(base, 'bia', 'Bia', 'segredo1');
  const oneTime = /one-time password: (\S+)/.exec(administer('nova-senha', 'ana'))[1];
  administer('desativar', 'bia');

  browser = await launchBrowser();
  const ana = await openPlayer(browser, base, 'ana');
  await logIn(ana, 'Esta senha é provisória. Escolha agora uma senha nova, de 4 a 8 caracteres.', oneTime);
  assert.equal(await focusedName(ana), 'textbox: Senha nova:');
  await audit(ana.page, 'new password');
  await ana.page.getByLabel('Senha nova:', { exact: true }).fill('nova1');
  await ana.page.getByLabel('Repita a senha nova:').fill('nova2');
  await ana.page.getByRole('button', { name: 'Trocar a senha e entrar' }).click();
  await untilLive(ana, 'As duas senhas são diferentes. Digite a senha nova de novo.');
  await ana.page.getByLabel('Senha nova:', { exact: true }).fill('nova1');
  await ana.page.getByLabel('Repita a senha nova:').fill('nova1');
  await ana.page.getByRole('button', { name: 'Trocar a senha e entrar' }).click();
  await untilLive(ana, 'Olá, Ana. Você está conectado. Ninguém mais on-line.');
  const again = await fetch(`${base}/xadrez/login.asp`, { method: 'POST', body: 'txtlogin=ana&txtpws=nova1&' });
  assert.match(await again.text(), /^1\tAna\t/);

  const bia = await openPlayer(browser, base, 'bia');
  await logIn(bia, 'Esta conta foi desativada pelo administrador do servidor.');
  assert.equal(await bia.page.locator('#centro').isVisible(), false);
  // Wrong passwords make the account wait: the right one, too early, is told the wait, not
  // that it is wrong. Each wrong try comes once the last wait is over, the fourth wait is 8 s.
  await register(base, 'cid', 'Cid', 'segredo1');
  const wrong = async () => (await fetch(`${base}/xadrez/login.asp`, { method: 'POST', body: 'txtlogin=cid&txtpws=errada&' })).text();
  for (const pause of [0, 0, 0, 0, 0, 1100, 2100, 4100]) {
    await new Promise((resolve) => setTimeout(resolve, pause));
    assert.equal(await wrong(), 'NOPASS');
  }
  const cid = await openPlayer(browser, base, 'cid');
  await logIn(cid, /^Muitas tentativas\. Tente de novo em [1-8] segundos?\.$/);
  assert.equal(await cid.page.locator('#centro').isVisible(), false);
  // The only refusals are those the login answered with words.
  assert.deepEqual([...ana.problems, ...bia.problems, ...cid.problems].map((problem) => problem.split(' ').slice(0, 2).join(' ')),
    ['403 /xadrez/login.asp', '403 /xadrez/login.asp', '429 /xadrez/login.asp']);
}

try {
  await main();
  console.log('ok');
} finally {
  await browser?.close();
  server?.stop();
}
