// The wire texts byte for byte as the programs write and read them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parsePromotion, parseRelayLine, playLine, promotionLine, splitRelayReply, looksLikeRelayReply, drawOfferLine, abandonLine } from '../src/relayline';
import {
  cancelBody, clockBody, gameEndBody, interruptBody, inviteBody, loginBody, passwordChangeBody, pingBody, pollBody, relayFilePath, relayReadBody,
  relayWriteBody, resendBody, startBody, timeOverBody,
} from '../src/requestbodies';
import { encodePosition } from '../src/squares';
import { clockWords, readClockReply, readGameReply, readLoginAnswer, readPresenceReply } from '../src/serverreplies';
import { itemText } from '../src/centre';
import { clockFace, formatTimeControl, noClock, readTimeControl, timeControlChoices, timeControlWords } from '../src/timecontrol';

test('request bodies', () => {
  const relay = relayFilePath(1234);
  const table: [string, string][] = [
    [loginBody('ana', 'a&b=c'), 'txtlogin=ana&txtpws=a&b=c&'],
    [passwordChangeBody('ana', 'k2m&', 'a=b'), 'txtlogin=ana&txtpws=k2m&&txtnova=a=b&'],
    [pingBody(15), 'txtcod=15&act=ping&'],
    [inviteBody(15, 16), 'txtcod=15&txtcod2=16&act=new&'],
    [cancelBody(7), 'txtcod=7&act=remove&'],
    [startBody(7, 1), 'txtcod=7&txtcod2=1&act=start&'],
    [gameEndBody(7, 0, 16), 'txtcod=7&txtcod2=0&txtcod3=16&act=end&'],
    [relay, '\\xadrez\\games\\1234.txt'],
    [relayWriteBody(relay, 'Brancas=Ana Maria'), 'arq=\\xadrez\\games\\1234.txt&msg=Brancas=Ana#Maria'],
    [relayReadBody(relay, 2), 'arq=\\xadrez\\games\\1234.txt&indexpos=2'],
    [pollBody('1234.txt', false), 'txtcod=1234.txt&txtid=2&txtmsn=&'],
    [clockBody('1234.txt', true), 'txtcod=1234.txt&txtid=1&'],
    // The time control goes last, and only for a game with a clock, as the desktop centre sends it.
    [inviteBody(15, 16, { baseSeconds: 600, incrementSeconds: 5 }), 'txtcod=15&txtcod2=16&act=new&txtrelogio=600+5&'],
    [inviteBody(15, 16, noClock), 'txtcod=15&txtcod2=16&act=new&'],
    [startBody(7, 1, { baseSeconds: 300, incrementSeconds: 0 }), 'txtcod=7&txtcod2=1&act=start&txtrelogio=300+0&'],
    // The game pages of the window's resend, interruption and time-out claim, as the window posts them.
    [resendBody('1234.txt', false, 'E7E5', 3000, '07#'), 'txtcod=1234.txt&txtid=2&txtply=E7E5&txttime=3000&txttab=07#&'],
    [interruptBody('1234.txt', true), 'txtcod=1234.txt&txtid=1&txtcmd=130&txtmsg=&'],
    // The time-out names the winner, the other side.
    [timeOverBody('1234.txt', true, '13/12/2026', '03:40'), 'txtcod=1234.txt&txtid=2&txtdata=13/12/2026&txttime=03:40&'],
  ];
  for (const [built, expected] of table) assert.equal(built, expected);
});

test('relay lines written and read', () => {
  assert.equal(playLine(0, 'E2E4', 8500), '0-PLAY-E2E4-8500');
  assert.equal(drawOfferLine(1), '1-EMPATE-');
  assert.equal(abandonLine(0), '0-ABANDON-');
  assert.equal(promotionLine(0, 5, 'n'), '0-PROMOTION-5-n-');
  assert.deepEqual(parseRelayLine('1-PLAY-E7E5-3000'), { sender: 1, command: 'PLAY', args: ['E7E5', '3000'] });
  for (const ignored of ['x-PLAY-E7E5', 'Brancas=Ana', '0--', '', '-1-PLAY-E2E4', ' 1-PLAY-E2E4'])
    assert.equal(parseRelayLine(ignored), null, ignored);
  const promotion = (line: string) => parsePromotion(parseRelayLine(line)!);
  assert.deepEqual(promotion('0-PROMOTION-5-n-'), { square: 5, piece: 'n' });
  for (const bad of ['0-PROMOTION-65-q-', '0-PROMOTION-0-q-', '0-PROMOTION-5-k-', '0-PROMOTION-5-qq-', '0-PROMOTION-x-q-'])
    assert.equal(promotion(bad), null, bad);
});

test('positions as the game pages keep them', () => {
  const start = 'rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR';
  assert.equal(encodePosition((square) => start[square - 1]), '07#16#25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#');
  assert.equal(encodePosition(() => ' '), '############');
});

test('relay replies', () => {
  const table: [string, string[]][] = [
    ['<NOT>', []], ['<NOT>\r\n', []], ['', []],
    ['0-PLAY-E2E4-1<BR>1-PLAY-E7E5-2', ['0-PLAY-E2E4-1', '1-PLAY-E7E5-2']],
    ['a<BR><BR>b<BR>', ['a', '', 'b']],
  ];
  for (const [reply, lines] of table) assert.deepEqual(splitRelayReply(reply), lines, reply);
  assert.equal(looksLikeRelayReply(' <!DOCTYPE html><html>'), false);
  assert.equal(looksLikeRelayReply('<NOT>'), true);
});

test('game poll replies', () => {
  const table: [string, ReturnType<typeof readGameReply>][] = [
    ['0|Olá', { kind: 'message', text: 'Olá' }],
    ['1|QA|3000', { kind: 'move', from: 53, to: 37, usedMs: 3000 }],
    ['1|U|3000', { kind: 'nothing' }],
    ['1|Ua|-5', { kind: 'nothing' }],
    ['1|U(|5', { kind: 'nothing' }],
    ['3', { kind: 'drawOfferToBlack' }],
    ['4|', { kind: 'drawOfferToWhite' }],
    ['130', { kind: 'interrupted' }],
    ['1300|x', { kind: 'interrupted' }],
    ['150||2|tempo\r\n', { kind: 'gameOver', result: '2', reason: 'tempo' }],
    ['<html>', { kind: 'nothing' }],
    ['', { kind: 'nothing' }],
  ];
  for (const [reply, reading] of table) assert.deepEqual(readGameReply(reply), reading, reply);
});

test('login answers', () => {
  const table: [string, ReturnType<typeof readLoginAnswer>][] = [
    ['NOUSER', { kind: 'refused' }],
    ['NOPASS\r\n', { kind: 'refused' }],
    ['', { kind: 'empty' }],
    ['15\tAna Maria\tabc123', { kind: 'accepted', code: 15, name: 'Ana Maria', session: 'abc123' }],
    ['15', { kind: 'accepted', code: 15, name: '', session: '' }],
    ['-1\tx', { kind: 'unreadable', codeField: '-1' }],
    ['<html>erro</html>', { kind: 'unreadable', codeField: '<html>erro</html>' }],
    // Words with what to show: not a wrong password, and never an acceptance.
    ['DISABLED\tConta desativada.', { kind: 'told', message: 'Conta desativada.' }],
    ['BADNEW\tCurta demais.\r\n', { kind: 'told', message: 'Curta demais.' }],
    ['NEWPASS\tEscolha outra.', { kind: 'newPassword', message: 'Escolha outra.' }],
    ['DISABLED', { kind: 'told', message: 'O servidor recusou a entrada desta conta.' }],
    // A try during a lockout says the wait, not a wrong password; a user named WAIT is a user.
    ['Muitas tentativas. Tente de novo em 11 segundos.\tWAIT\t11', { kind: 'told', message: 'Muitas tentativas. Tente de novo em 11 segundos.' }],
    ['15\tWAIT', { kind: 'accepted', code: 15, name: 'WAIT', session: '' }],
    ['\tWAIT\t3', { kind: 'told', message: 'O servidor recusou a entrada desta conta.' }],
  ];
  for (const [reply, reading] of table) assert.deepEqual(readLoginAnswer(reply), reading, reply);
});

test('presence replies', () => {
  assert.equal(readPresenceReply('NO', 15), null);
  assert.deepEqual(
    readPresenceReply('15\tEu\t0\t0\r\n16\tBia\t1\t7\r\n0\tNinguém\t0\t0\r\nx\ty\r\n-3\tz\t0\t0\r\n17\tCid\t\t\r\n', 15),
    [{ code: 16, name: 'Bia', state: 1, game: 7, control: noClock, rated: false, rating: '' },
      { code: 17, name: 'Cid', state: 0, game: 0, control: noClock, rated: false, rating: '' }],
  );
  // The fifth field is the invitation's time control; an unreadable one is a game without a clock.
  const [timed, broken] = readPresenceReply('16\tBia\t1\t7\t900+10\r\n17\tCid\t1\t8\t-5\r\n', 15) ?? [];
  assert.deepEqual(timed.control, { baseSeconds: 900, incrementSeconds: 10 });
  assert.deepEqual(broken.control, noClock);
  assert.equal(itemText(timed), 'Bia Convite de jogo, 15 minutos mais 10 segundos por jogada, para aceitar pressione enter.');
  assert.equal(itemText(broken), 'Cid Convite de jogo, para aceitar pressione enter.');
  // A rated invitation is said as the desktop centre says it; without a clock none can be.
  const [rated, clockless] = readPresenceReply('16\tBia\t1\t7\t900+10\t1\r\n17\tCid\t1\t8\t\t1\r\n', 15) ?? [];
  assert.equal(itemText(rated), 'Bia Convite de jogo, 15 minutos mais 10 segundos por jogada, valendo rating, para aceitar pressione enter.');
  assert.equal(itemText(clockless), 'Cid Convite de jogo, para aceitar pressione enter.');
  assert.deepEqual(readPresenceReply('<html><body>Erro</body></html>', 15), []);
});

test('clock replies', () => {
  const table: [string, string | null][] = [
    ['600+5|572000|600000|1', 'Brancas restam 9 minutos e 32 segundos; pretas restam 10 minutos. Corre o relógio das brancas.'],
    ['|61000|3600000|2\r\n', 'Brancas usaram 1 minuto e 1 segundo; pretas usaram 1 hora. Corre o relógio das pretas.'],
    ['300|0|5400|0', 'Brancas restam 0 segundos; pretas restam 5 segundos. Nenhum relógio corre.'],
    ['0+5|1|1|0', null], ['99999|1|1|0', null], ['600|1|-1|0', null], ['600|1|1|3', null], ['600|1|1', null],
    ['<html>|1|1|0', null], ['', null],
  ];
  for (const [reply, words] of table) {
    const clock = readClockReply(reply);
    assert.equal(clock && clockWords(clock), words, reply);
  }
});

test('time controls: the choices in words, the wire form both ways, the clock face', () => {
  assert.deepEqual(timeControlChoices.map((c) => [timeControlWords(c), formatTimeControl(c)]), [
    ['Sem relógio', ''], ['5 minutos', '300+0'], ['10 minutos mais 5 segundos por jogada', '600+5'],
    ['15 minutos mais 10 segundos por jogada', '900+10'], ['30 minutos', '1800+0'],
  ]);
  const table: [string, string | null][] = [
    ['600+5', '600+5'], ['600', '600+0'], ['', ''], ['0', ''], ['0+0', ''], ['90+0', '90+0'],
    ['0+5', null], ['14401', null], ['600+61', null], ['+5', null], ['600 +5', null], ['-600', null],
  ];
  for (const [wire, back] of table) {
    const control = readTimeControl(wire);
    assert.equal(control && formatTimeControl(control), back, wire);
  }
  assert.equal(timeControlWords({ baseSeconds: 90, incrementSeconds: 0 }), '1 minuto e 30 segundos');
  assert.deepEqual([299001, 60000, 0, -5, 3723000].map(clockFace), ['4:59', '1:00', '0:00', '0:00', '1:02:03']);
});
