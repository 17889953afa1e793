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
import { gzipSync } from 'node:zlib';
import { anasInvitation, biaInAnasList, logInBoth, withTwoPlayers } from './players.mjs';
import {
  audit, boardContext, expectHeard, focusedCellName, focusedName, liveText, timedKey, typeMove, untilLive, untilShown,
} from './support.mjs';

/** The contrast of the focus ring's outline with the colour of the square it is drawn on (WCAG's ratio). */
async function focusRingContrast(page, square) {
  return page.locator(`#casa-${square}`).evaluate((cell) => {
    cell.focus();
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[0-9.]+/g).slice(0, 3).map((c) => {
        const v = Number(c) / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const style = getComputedStyle(cell);
    const [a, b] = [luminance(style.outlineColor), luminance(style.backgroundColor)].sort((x, y) => y - x);
    return (a + 0.05) / (b + 0.05);
  });
}

await withTwoPlayers(async ({ base, ana, bia, pageFolder }) => {
  const weight = ['app.js', 'style.css', 'index.html']
    .map((file) => gzipSync(readFileSync(join(pageFolder, file)), { level: 9 }).length)
    .reduce((a, b) => a + b);
  console.log(`figure: page weight ${(weight / 1024).toFixed(1)} KiB compressed (gzip -9: script, style, html)`);
  const engine = ['stockfish.js', 'stockfish.wasm'].map((file) => readFileSync(join(pageFolder, file)));
  console.log(`figure: engine ${(engine.reduce((a, b) => a + b.length, 0) / 1024).toFixed(0)} KiB, ` +
    `${(engine.reduce((a, b) => a + gzipSync(b, { level: 9 }).length, 0) / 1024).toFixed(0)} KiB compressed`);

  await audit(ana.page, 'login');
  await logInBoth(ana, bia);

  // Ana invites Bia from the list; Bia accepts; both boards open.
  const biaItem = biaInAnasList(ana);
  await untilShown(ana.page, biaItem);
  await audit(ana.page, 'centre');
  // A five-minute game: the invitation says its control, and accepting repeats it.
  await ana.page.getByLabel('Relógio dos seus convites:').selectOption({ label: '5 minutos' });
  await biaItem.click();
  const invitation = anasInvitation(bia, '5 minutos');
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
  // The cursor's ring stands out on both square colours (WCAG 1.4.11 asks 3:1).
  for (const square of [46, 47])
    assert.ok(await focusRingContrast(ana.page, square) >= 3, `the focus ring on square ${square}`);
  await ana.page.locator('#casa-54').focus();
  await ana.page.keyboard.press('Space');
  // The piece picked up is marked for the eye.
  assert.equal(await ana.page.locator('#casa-54').getAttribute('aria-selected'), 'true');
  assert.match(await ana.page.locator('#casa-54').evaluate((cell) => getComputedStyle(cell).backgroundImage), /repeating-linear-gradient/);
  await audit(ana.page, 'piece picked up');
  await ana.page.keyboard.press('ArrowUp');
  const keyToWords = await timedKey(ana.page, 'Space');
  console.log(`figure: key to announcement ${keyToWords.toFixed(1)} ms`);
  await untilLive(ana, 'jogada peão branco de F2 até F3.');
  // The last move's squares are marked; the grid names its ranks and files.
  assert.deepEqual(await ana.page.locator('#tabuleiro td.ultimo').evaluateAll((cells) => cells.map((cell) => cell.id)), ['casa-54', 'casa-46']);
  assert.deepEqual(await ana.page.locator('#tabuleiro [role="columnheader"]').allInnerTexts(), ['Fileira', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H']);
  assert.deepEqual(await ana.page.locator('#tabuleiro [role="rowheader"]').allInnerTexts(), ['1', '2', '3', '4', '5', '6', '7', '8']);
  await audit(ana.page, 'last move marked');
  // U right after the move says it, as the answer it is: heard although the move was just said.
  await ana.page.keyboard.press('u');
  await untilLive(ana, 'Última jogada: jogada peão branco de F2 até F3.');
  // N names the opening, as the window's F11 (tests/data/opening-name-cases.json pins the words).
  await ana.page.keyboard.press('n');
  await untilLive(ana, 'Começo da abertura Mate loco.');
  // The game window's keys ask the same questions on the grid (tests/data/key-cases.json
  // pins their answers in both clients).
  await ana.page.keyboard.press('Enter');
  await untilLive(ana, 'peão branco em F3 não alcança nenhuma peça.');
  await ana.page.keyboard.press('c');
  assert.equal(await focusedCellName(ana), 'cavalo branco em B1');
  await ana.page.keyboard.press('c');
  assert.equal(await focusedCellName(ana), 'cavalo branco em G1');
  await ana.page.keyboard.press('Enter');
  await untilLive(ana, 'peão branco em F3, peão branco em E2.');
  await ana.page.keyboard.press('Control+Enter');
  await untilLive(ana, 'Alcançam G1: torre branca em H1.');
  await ana.page.keyboard.press('Shift+ArrowUp');
  await untilLive(ana, 'peão branco em G2, peão preto em G7, cavalo preto em G8.');
  await ana.page.keyboard.press('a');
  await untilLive(ana, /^Vez das pretas\. Brancas: rei E1, dama D1, torres A1 e H1, .*; Pretas: rei E8, /);
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowUp']) await ana.page.keyboard.press(key);
  assert.equal(await focusedCellName(ana), 'peão branco em F3');
  // I asks for a square, as the window's F3: a text that names none is said, a square takes
  // the cursor there.
  await ana.page.keyboard.press('i');
  assert.equal(await focusedName(ana), 'textbox: Ir para a casa: (Coluna e fileira, por exemplo D5. Esc volta ao tabuleiro.)');
  await audit(ana.page, 'go to a square');
  await ana.page.keyboard.type('x9');
  await ana.page.keyboard.press('Enter');
  await untilLive(ana, 'Casa não entendida: x9. Digite a coluna e a fileira, por exemplo D5.');
  await ana.page.keyboard.type('e2');
  await ana.page.keyboard.press('Enter');
  assert.equal(await focusedCellName(ana), 'peão branco em E2');
  // The diagonals with Alt, which Chromium leaves to the page (Ctrl+Page Up and Down change tabs).
  const diagonals = [['Alt+PageUp', 'peão branco em F3'], ['Alt+PageDown', 'peão branco em G2'], ['Alt+Home', 'peão branco em F3']];
  for (const [key, cell] of diagonals) {
    await ana.page.keyboard.press(key);
    assert.equal(await focusedCellName(ana), cell, key);
  }
  // The keys' help, made from the page's key table, lists them all.
  await ana.page.locator('#ajuda-teclas summary').click();
  const help = await ana.page.locator('#teclas li').allInnerTexts();
  for (const line of ['Enter: o que a peça do cursor alcança (peças que defende e que ataca).',
    'Ctrl+Enter: quais peças alcançam a casa do cursor, o rei também.', 'Shift+Espaço, Esc: desiste da peça que pegou.'])
    assert.ok(help.includes(line), `the keys' help has "${line}": ${help.join(' | ')}`);
  await audit(ana.page, 'keys help');
  // The move list, in the words the moves were said, and the game exported as PGN.
  await ana.page.locator('#jogadas summary').click();
  assert.deepEqual(await ana.page.locator('#lista-jogadas li').allInnerTexts(), ['1. peão branco de F2 até F3']);
  await audit(ana.page, 'move list');
  const [download] = await Promise.all([ana.page.waitForEvent('download'),
    ana.page.getByRole('button', { name: 'Exportar PGN' }).click()]);
  assert.match(readFileSync(await download.path(), 'utf8'), /\[White "Ana Maria"\][\s\S]*\[Black "Bia"\][\s\S]*\n1\. f3 \*\n/);
  await untilLive(ana, /^Partida exportada no arquivo partida-[0-9]{4}-[0-9]{2}-[0-9]{2}\.pgn, na pasta de downloads do navegador\.$/);
  await ana.page.locator('#casa-46').focus();
  // The board is entered one square at a time: a row is named by its rank, the cursor's row
  // by the cursor's square, never by its eight squares.
  const context = await boardContext(ana);
  assert.deepEqual(context.rows, [...[1, 2, 3, 4, 5, 6, 7, 8].map((rank) => (rank === 3 ? 'peão branco em F3' : `fileira ${rank}`)), 'colunas']);
  assert.ok(context.ancestors.includes('row: peão branco em F3') &&
    context.ancestors.every((name) => name === 'row: peão branco em F3' || !/[A-H][1-8]/.test(name)), context.ancestors.join(', '));
  await expectHeard(bia, 'jogada peão branco de F2 até F3.', 'peão preto em E7');
  // Every key the page answers is answered in every field: F12 in the move field says the
  // times and opens no developer tools; F8, Shift+F8 and V work from a button too.
  await bia.page.evaluate(() => window.addEventListener('keydown', (event) => {
    if (event.key === 'F12') window.__f12Taken = event.defaultPrevented;
  }));
  await bia.page.getByLabel('Digite a jogada:').focus();
  await bia.page.keyboard.press('F12');
  await untilLive(bia, /^Brancas restam .*; pretas restam .*\. Corre o relógio das pretas\.$/);
  assert.equal(await bia.page.evaluate(() => window.__f12Taken), true, 'F12 in the move field is the page\'s');
  await bia.page.keyboard.press('Shift+F8');
  await untilLive(bia, /^Peças pretas: torre preta em A8, cavalo preto em B8, bispo preto em C8, dama preta em D8, /);
  assert.equal(await bia.page.getByLabel('Digite a jogada:').inputValue(), '');
  await bia.page.getByRole('button', { name: 'Relógio' }).focus();
  await bia.page.keyboard.press('F8');
  await untilLive(bia, /^Peças brancas: peão branco em F3, .*, dama branca em D1, /);
  await bia.page.keyboard.press('v');
  await untilLive(bia, 'Sua vez. Você joga com as pretas.');
  // The clock as the server keeps it: the five minutes agreed, black's running.
  await ana.page.keyboard.press('F12');
  await untilLive(ana, /^Brancas restam (4 minutos e [0-9]+ segundos|5 minutos); pretas restam (4 minutos e [0-9]+ segundos|5 minutos)\. Corre o relógio das pretas\.$/);
  await ana.page.locator('#tempos').waitFor({ state: 'visible', timeout: 10000 });
  assert.match(await ana.page.locator('#tempos').textContent(), /^Tempo restante: brancas [45]:[0-5][0-9], pretas [45]:[0-5][0-9]\.$/);

  await typeMove(bia, 'e5');
  await expectHeard(ana, 'jogada peão preto de E7 até E5.', 'peão branco em F3');
  await typeMove(ana, 'G2G4');
  await expectHeard(bia, 'jogada peão branco de G2 até G4.', 'E7 vazia');
  // Bia offers a draw. On Ana's page "Aceitar empate" comes before "Propor empate", which
  // then sends no counter-offer: it says how to accept.
  await bia.page.getByRole('button', { name: 'Propor empate' }).click();
  await untilLive(bia, 'Empate proposto ao adversário.');
  await untilLive(ana, 'o adversário propõe empate. Para aceitar, use o botão Aceitar empate.');
  const buttons = await ana.page.locator('#jogo button:visible').allTextContents();
  assert.ok(buttons.indexOf('Aceitar empate') >= 0 && buttons.indexOf('Aceitar empate') < buttons.indexOf('Propor empate'),
    buttons.join(', '));
  await ana.page.getByRole('button', { name: 'Propor empate' }).click();
  await untilLive(ana, 'Seu oponente já propôs empate. Para aceitar, use o botão Aceitar empate.');
  await audit(ana.page, 'draw offered');
  // "Reenviar jogada" sends Ana's last move to the game pages, which take it; Bia's page, which
  // has it already, says nothing of it.
  await ana.page.getByRole('button', { name: 'Reenviar jogada' }).click();
  await untilLive(ana, 'Jogada G2G4 reenviada ao servidor.');
  await bia.page.waitForTimeout(5500);
  assert.equal(await liveText(bia), 'Empate proposto ao adversário.');
  // A move typed out of turn and an illegal one are said, nothing is sent, and the text stays
  // selected: the next move typed replaces it.
  const typed = (player) => player.page.getByLabel('Digite a jogada:').evaluate((f) => [f.value, f.selectionStart, f.selectionEnd]);
  await typeMove(ana, 'h3');
  await untilLive(ana, 'aguarde a sua vez.');
  assert.deepEqual(await typed(ana), ['h3', 0, 2]);
  await typeMove(bia, 'Dh5xh1');
  await untilLive(bia, 'Jogada ilegal: Dh5xh1.');
  assert.deepEqual(await typed(bia), ['Dh5xh1', 0, 6]);
  const field = bia.page.getByLabel('Digite a jogada:');
  await field.focus();
  await bia.page.keyboard.type('Dh4');
  await field.press('Enter');
  await untilLive(bia, 'jogada dama preta de D8 até H4 xeque mate o rei caiu. Xeque-mate! Parabéns, você ganhou o jogo!');
  // At the end the focus is on "Voltar à lista", which the ending describes in words.
  assert.equal(await focusedName(bia), 'button: Voltar à lista (Xeque-mate! Parabéns, você ganhou o jogo!)');
  await expectHeard(ana, 'jogada dama preta de D8 até H4 xeque mate o rei caiu. Você levou xeque-mate. As pretas venceram o jogo.',
    'button: Voltar à lista (Você levou xeque-mate. As pretas venceram o jogo.)');
  await audit(bia.page, 'game over');
  // The opening's name has a button, for a touch screen.
  await bia.page.getByRole('button', { name: 'Nome da abertura' }).click();
  await untilLive(bia, 'Mate loco.');

  // Bia goes back to the list and plays the computer: its answer to her move is said in the
  // live region, as an opponent's move is, from the engine in its worker under the policy.
  await bia.page.getByRole('button', { name: 'Voltar à lista' }).click();
  await untilLive(bia, 'Você voltou à lista de usuários on-line.');
  // "Sobre" is reached by the keys, as everything else.
  let tabs = 0;
  while (!(await bia.page.evaluate(() => document.activeElement?.textContent === 'Sobre')) && ++tabs < 40)
    await bia.page.keyboard.press('Tab');
  await bia.page.keyboard.press('Enter');
  const about = await bia.page.locator('#sobre').innerText();
  for (const words of ['Zidodi Xadrez, versão 0.1', 'GPL-3.0-or-later', 'Stockfish 19', 'GPL-3', 'Código-fonte'])
    assert.ok(about.includes(words), `"Sobre" says ${words}: ${about}`);
  await audit(bia.page, 'about');
  await bia.page.keyboard.press('Enter');
  await bia.page.getByLabel('Nível:').selectOption({ label: 'Iniciante' });
  await bia.page.getByRole('button', { name: 'Jogar contra o computador' }).click();
  await untilLive(bia, 'início do jogo você joga com as brancas. Contra o computador, nível Iniciante.');
  assert.equal(await focusedCellName(bia), 'peão branco em E2');
  await audit(bia.page, 'game against the computer');
  // A touch on a button asks what a key asks: Ctrl+Enter, what reaches the cursor's square;
  // Enter, what its piece reaches; A, the whole position.
  await bia.page.getByRole('button', { name: 'Peças que alcançam a casa' }).click();
  await untilLive(bia, 'Alcançam E2: dama branca em D1, rei branco em E1, bispo branco em F1, cavalo branco em G1.');
  await bia.page.getByRole('button', { name: 'O que a peça alcança' }).click();
  await untilLive(bia, 'peão branco em E2 não alcança nenhuma peça.');
  await bia.page.getByRole('button', { name: 'Posição inteira' }).click();
  await untilLive(bia, /^Vez das brancas\. Brancas: rei E1, dama D1, torres A1 e H1, /);
  const answered = Date.now();
  await typeMove(bia, 'e4');
  const answer = await untilLive(bia, /^jogada \S+ pret[oa] (de [A-H][1-8] até|tomou \S+) [A-H][1-8]\.$/, 30000);
  console.log(`figure: the computer's answer said ${Date.now() - answered} ms after the move: "${answer}"`);
  // With the recorded voice on, as a player without a screen reader has it, what the clips
  // say is not also put in the live region; the clips come from beside the page, under the
  // names the server serves. A text without clips still goes to the region.
  const clips = [];
  bia.page.on('request', (request) => request.url().includes('/jogar/clipe-') && clips.push(request.url()));
  await bia.page.getByLabel('Voz gravada, para quem joga sem leitor de tela').check();
  await bia.page.locator('#tabuleiro [tabindex="0"]').focus();
  await bia.page.keyboard.press('u');
  await bia.page.waitForTimeout(1000);
  assert.equal(await liveText(bia), answer, 'the last move goes to the clips only');
  assert.ok(clips.some((url) => url.endsWith('/jogar/clipe-jogar.wav')), `clips fetched: ${clips.join(' ')}`);
  const clip = await fetch(`${base}/jogar/clipe-ate.wav`);
  assert.equal(clip.headers.get('content-type'), 'audio/wav');
  await bia.page.keyboard.press('F12');
  await untilLive(bia, 'Partida sem relógio.');
  // A resignation puts the focus on "Voltar à lista", with the ending in words; the button
  // left is still there when the focus moves, or Orca would take the new one silently.
  await bia.page.evaluate(() => document.getElementById('voltar').addEventListener('focus', () => {
    window.__resignShown = !document.getElementById('abandonar').hidden;
  }, { once: true }));
  await bia.page.getByRole('button', { name: 'Abandonar' }).click();
  assert.equal(await focusedName(bia), 'button: Voltar à lista (Você abandonou a partida. As pretas venceram o jogo.)');
  assert.equal(await bia.page.evaluate(() => window.__resignShown), true);
  await bia.page.locator('#abandonar').waitFor({ state: 'hidden' });
  // Nothing failed: no refused request, no script error, no policy refusal of the engine.
  for (const player of [ana, bia]) assert.deepEqual(player.problems, [], `${player.name}: errors`);
  console.log(`announcements heard by ana: ${JSON.stringify(ana.heard)}`);
});
