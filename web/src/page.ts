// The page's screens: login, the centre, the game. Every answer goes to one live region.
import { Announcer } from './announcer';
import { answerCommand, commandOf, keysHelp, screenCommands } from './boardkeys';
import { BoardView } from './boardview';
import { Account, Centre } from './centre';
import { ClipPlayer } from './clipplayer';
import { ComputerEngine } from './computerengine';
import { ComputerGame } from './computergame';
import { computerLevels } from './computerlevels';
import { downloadFace, downloadWords } from './enginedownload';
import { gamePgn, moveListWords } from './gamerecord';
import { startEngineWorker } from './engineworker';
import type { Spoken } from './movewords';
import { liveGamesGreeting } from './livegames';
import { newsLines } from './newsini';
import { OnlineGame } from './onlinegame';
import type { PageGame } from './pagegame';
import { attackersOf, letterOn, piecesOf, whoseTurn } from './position';
import { loginBody, page, passwordChangeBody } from './requestbodies';
import { ServerClient } from './serverclient';
import { LoginReading, readLoginAnswer } from './serverreplies';
import { clockFace, noClock, timeControlChoices, timeControlWords } from './timecontrol';
import { readTypedMove } from './typedmove';

function element<T extends HTMLElement>(doc: Document, id: string): T {
  const found = doc.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

/** How long the game's buttons stay after the focus went to "Voltar à lista" at an ending. */
const endingFocusMs = 200;
/** How long the engine's download goes unsaid: one the browser holds arrives within it. */
const quietDownloadMs = 1000;

/** Shows one screen and hides the others. */
function show(doc: Document, screen: 'entrada' | 'centro' | 'jogo'): void {
  for (const id of ['entrada', 'centro', 'jogo']) element(doc, id).hidden = id !== screen;
}

/** Starts the page: the login form first. */
export function startPage(doc: Document): void {
  const client = new ServerClient();
  const announcer = new Announcer(element(doc, 'anuncio'));
  // The recorded voice, off by default: a screen reader reads the live region, and the two
  // must not talk at once. It is made on the player's click, as browsers allow sound.
  let voice: ClipPlayer | null = null;
  const voiceBox = element<HTMLInputElement>(doc, 'voz-gravada');
  voiceBox.checked = false;
  voiceBox.addEventListener('change', () => {
    voice = voiceBox.checked ? voice ?? new ClipPlayer() : null;
  });
  // With the recorded voice on, what its clips say is not also put in the live region: a
  // screen reader would say it over the clips. Texts without clips still go there.
  const say = (text: string, clips?: string) => {
    if (clips && voice) voice.play(clips);
    else announcer.say(text);
  };
  const sayIt = (said: Spoken) => say(said.text, said.clips);
  let centre: Centre | null = null;
  let game: PageGame | null = null;
  let account: Account | null = null;

  const toLogin = (why?: string) => {
    game?.stop();
    window.clearInterval(clockTimer);
    centre?.logoff();
    centre = null;
    client.clearSession();
    show(doc, 'entrada');
    if (why) say(why);
    element(doc, 'login').focus();
  };

  const board = new BoardView(element(doc, 'tabuleiro'), {
    mayMove: () => (game ? game.whyNotNow() : { text: 'Nenhuma partida em andamento.' }),
    playerWhite: () => game?.playerWhite ?? true,
    letterOn: (square) => (game ? letterOn(game.board, square) : ' '),
    dropped: (from, to) => game?.playOwn(from, to),
    say,
    cursorMoved: (clips) => voice?.play(clips, true),
    game: () => game?.board ?? null,
  });

  // The game's questions, answered wherever the focus is on the game's screen: the function
  // keys in every field (F12 would otherwise open the browser's developer tools), the
  // letters wherever they type nothing. The board's own keys are the board's.
  doc.addEventListener('keydown', (event) => {
    const command = commandOf(event);
    if (!game || element(doc, 'jogo').hidden || !command || !screenCommands.has(command)) return;
    const current = game;
    const target = event.target as HTMLElement | null;
    const typing = target instanceof HTMLInputElement && !['checkbox', 'radio', 'button', 'submit'].includes(target.type);
    if (typing && event.key.length === 1) return;
    event.preventDefault();
    if (command === 'Clock') void current.clock().then(say);
    else if (command === 'WhoseTurn') say(whoseTurn(current.board, current.playerWhite));
    else if (command === 'LastMove') sayIt(current.lastMoveAnswer());
    else if (command === 'TypedMove') element(doc, 'jogada').focus();
    else sayIt(piecesOf(current.board, command === 'SpeakPieces white'));
  });

  // Whether the focus went to "Voltar à lista" at the game's end: once for each ending.
  let endingFocused = false;
  const refreshGame = () => {
    if (!game) return;
    board.render(game.board);
    element(doc, 'lista-jogadas').replaceChildren(...moveListWords(game.board)
      .map((line) => Object.assign(doc.createElement('li'), { textContent: line })));
    const onScreen = !element(doc, 'jogo').hidden;
    // The ending stays in words beside the button that leaves the game, which it describes.
    const ending = element(doc, 'final');
    ending.hidden = !game.over;
    ending.textContent = game.endingWords;
    const back = element(doc, 'voltar');
    back.hidden = !game.over;
    if (!game.over) endingFocused = false;
    else if (!endingFocused && onScreen) {
      // The game's buttons are hidden a moment later, once the focus has been told: when the
      // focused button goes, Orca takes the nearest one as the focus without saying it, and
      // then says nothing when that one is focused.
      endingFocused = true;
      back.focus();
      setTimeout(refreshGame, endingFocusMs);
      return;
    }
    const online = game instanceof OnlineGame;
    element(doc, 'aceitar-empate').hidden = !game.drawOffered || game.over;
    const drawButton = element(doc, 'propor-empate');
    drawButton.hidden = game.over;
    // On line a draw is offered to the opponent; against the computer it is claimed.
    drawButton.textContent = online ? 'Propor empate' : 'Pedir empate';
    element(doc, 'abandonar').hidden = game.over;
    element(doc, 'interromper').hidden = game.over || !online;
    element(doc, 'reenviar').hidden = game.over || !online;
    if (game.over) {
      element(doc, 'promocao').hidden = true;
      board.dropPick();
      if (centre) centre.playing = false;
    }
    // A button the player was on may have just been hidden: the focus goes back to the game.
    const active = doc.activeElement;
    if (!onScreen || (active && active !== doc.body && !active.closest('[hidden]'))) return;
    if (game.over) back.focus();
    else board.moveTo(board.cursorSquare, true);
  };

  const gameEvents = {
    say,
    changed: refreshGame,
    choosePromotion: () => {
      const group = element(doc, 'promocao');
      group.hidden = false;
      (group.querySelector('button') as HTMLButtonElement).focus();
    },
    // The game already said why.
    sessionEnded: () => toLogin(),
  };

  // The time left, shown and counted down each second for a game with a clock; not a live
  // region, so that it never talks over the moves: the clock question (F12) says it.
  let clockTimer = 0;
  const showTimes = () => {
    const times = game instanceof OnlineGame ? game.timesLeft() : null;
    const shown = element(doc, 'tempos');
    shown.hidden = !times;
    if (times) shown.textContent = `Tempo restante: brancas ${clockFace(times.whiteMs)}, pretas ${clockFace(times.blackMs)}.`;
  };

  const engineDownload = element(doc, 'carga-computador');
  const showGame = (next: PageGame) => {
    game?.stop();
    game = next;
    engineDownload.hidden = true;
    endingFocused = false;
    window.clearInterval(clockTimer);
    clockTimer = window.setInterval(showTimes, 1000);
    showTimes();
    if (centre) centre.playing = true;
    show(doc, 'jogo');
    board.moveTo(next.playerWhite ? 53 : 13, false);
    refreshGame();
    next.start();
    board.moveTo(board.cursorSquare, true);
  };

  const startGame = (seat: ConstructorParameters<typeof OnlineGame>[0]) =>
    showGame(new OnlineGame(seat, client, gameEvents));

  const controls = element<HTMLSelectElement>(doc, 'relogio-convite');
  controls.replaceChildren(...timeControlChoices.map((control, index) =>
    Object.assign(doc.createElement('option'), { value: String(index), textContent: timeControlWords(control) })));

  const levels = element<HTMLSelectElement>(doc, 'nivel');
  levels.replaceChildren(...computerLevels.map((level, index) =>
    Object.assign(doc.createElement('option'), { value: String(index), textContent: level.name })));
  element(doc, 'formulario-computador').addEventListener('submit', (event) => {
    event.preventDefault();
    const level = computerLevels[Number(levels.value)] ?? computerLevels[0];
    const white = element<HTMLSelectElement>(doc, 'cor').value !== 'pretas';
    let computer: ComputerGame | null = null;
    // The board is played on at once; the engine's download is shown, and said when it
    // takes a while, until it arrives.
    const asked = Date.now();
    let lastSaid: number | null = null;
    const loading = (fraction: number, ready: boolean) => {
      if (!computer || game !== computer) return;
      engineDownload.hidden = ready;
      element<HTMLProgressElement>(doc, 'barra-computador').value = Math.floor(fraction * 100);
      element(doc, 'texto-computador').textContent = downloadFace(fraction);
      if (Date.now() - asked < quietDownloadMs && lastSaid === null) return;
      const words = downloadWords(lastSaid, fraction, ready);
      if (!words) return;
      say(words);
      lastSaid = fraction;
    };
    const engine = new ComputerEngine(startEngineWorker(), () => computer?.engineFailed(), undefined, loading);
    computer = new ComputerGame(white, level, engine, gameEvents);
    showGame(computer);
  });

  // A second Enter while the login is under way, or once logged in, would make a second centre.
  let loggingIn = false;
  // The login and one-time password the server asked to change, until the change is made.
  let oneTime: { login: string; password: string } | null = null;
  const newPasswordForm = element<HTMLFormElement>(doc, 'formulario-nova-senha');
  const post = async (path: string, text: string) => {
    loggingIn = true;
    const reply = await client.post(path, text).finally(() => (loggingIn = false));
    // Refusals with words to show come with a refusing status (429: a try that must wait).
    return readLoginAnswer([200, 400, 403, 429].includes(reply.status) ? reply.body : '');
  };

  const enter = async (reading: LoginReading, login: string) => {
    if (reading.kind === 'refused') return say('Login ou senha inválida!');
    if (reading.kind === 'told') return say(reading.message);
    if (reading.kind !== 'accepted') return say('O servidor não respondeu ao login. Tente de novo em instantes.');
    oneTime = null;
    newPasswordForm.hidden = true;
    client.setSession(reading.session);
    account = { code: reading.code, name: reading.name.trim() || login };
    centre = new Centre(element(doc, 'usuarios'), client, account, {
      say,
      startGame: (entry, playerNumber) => startGame({
        playerNumber, game: entry.game, ownCode: account!.code, opponentCode: entry.code,
        ownName: account!.name, opponentName: entry.name, control: entry.control,
      }),
      inviteControl: () => timeControlChoices[Number(controls.value)] ?? noClock,
      invitePrivate: () => element<HTMLInputElement>(doc, 'convite-privado').checked,
      sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.'),
      rejoinGame: (live) => startGame({
        playerNumber: live.playerNumber, game: live.game, ownCode: account!.code, opponentCode: live.opponentCode,
        ownName: account!.name, opponentName: live.opponentName, control: live.control, rejoining: true,
      }),
    }, element(doc, 'partidas'), element(doc, 'partidas-em-andamento'));
    show(doc, 'centro');
    element(doc, 'titulo-centro').tabIndex = -1;
    element(doc, 'titulo-centro').focus();
    void loadNews();
    const others = await centre.start();
    const count = others === 0 ? 'Ninguém mais' : others === 1 ? 'Mais 1 usuário' : `Mais ${others} usuários`;
    const waiting = liveGamesGreeting(centre.games);
    say(`Olá, ${account.name}. Você está conectado. ${count} on-line.${waiting ? ` ${waiting}` : ''}`);
  };

  element(doc, 'formulario-entrada').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (loggingIn || centre) return;
    const login = element<HTMLInputElement>(doc, 'login');
    const password = element<HTMLInputElement>(doc, 'senha');
    const typed = password.value;
    const reading = await post(page.login, loginBody(login.value, typed));
    password.value = '';
    if (reading.kind === 'newPassword') {
      oneTime = { login: login.value, password: typed };
      newPasswordForm.hidden = false;
      element(doc, 'nova-senha').focus();
      return say(reading.message);
    }
    return enter(reading, login.value);
  });

  newPasswordForm.addEventListener('submit', async (event) => {
    event.preventDefault();
    if (loggingIn || centre || !oneTime) return;
    const first = element<HTMLInputElement>(doc, 'nova-senha');
    const again = element<HTMLInputElement>(doc, 'nova-senha-repetida');
    const chosen = first.value;
    const same = chosen === again.value;
    first.value = '';
    again.value = '';
    first.focus();
    if (!same) return say('As duas senhas são diferentes. Digite a senha nova de novo.');
    await enter(await post(page.passwordChange, passwordChangeBody(oneTime.login, oneTime.password, chosen)), oneTime.login);
  });

  const loadNews = async () => {
    const reply = await client.get(page.news);
    const news = element(doc, 'noticias');
    news.replaceChildren(...(reply.status === 200 ? newsLines(reply.body) : [])
      .filter((line) => line.trim() !== '')
      .map((line) => Object.assign(doc.createElement('p'), { textContent: line })));
  };

  // Games the player left while their last lines were still on their way to the relay.
  let leftGames: OnlineGame[] = [];
  const stillSending = () => (leftGames = leftGames.filter((left) => left.sending));

  element(doc, 'atualizar').addEventListener('click', () => {
    void centre?.loadLiveGames();
    void centre?.ping();
  });
  element(doc, 'sair').addEventListener('click', () => {
    // Logging off ends the session those lines are written with.
    if (stillSending().length > 0)
      return say('Sua última jogada ainda está sendo enviada ao servidor. Aguarde um instante para sair.');
    toLogin('Você saiu.');
  });
  element(doc, 'voltar').addEventListener('click', () => {
    if (game instanceof OnlineGame) {
      game.leave();
      leftGames.push(game);
    } else game?.stop();
    window.clearInterval(clockTimer);
    game = null;
    show(doc, 'centro');
    element(doc, 'titulo-centro').focus();
    say('Você voltou à lista de usuários on-line.');
    void centre?.loadLiveGames();
    void centre?.ping();
  });
  element(doc, 'formulario-jogada').addEventListener('submit', (event) => {
    event.preventDefault();
    const field = element<HTMLInputElement>(doc, 'jogada');
    if (!game) return;
    // A move that is not played stays in the field, selected: the next one typed replaces it.
    const refused = (said: Spoken) => {
      sayIt(said);
      field.select();
    };
    const why = game.whyNotNow();
    if (why) return refused(why);
    const typed = readTypedMove(game.board, field.value);
    if (typed.kind === 'error') return refused({ text: typed.message });
    field.value = '';
    game.playOwn(typed.from, typed.to, typed.kind === 'move' ? typed.promotion : undefined);
  });
  element(doc, 'promocao').addEventListener('click', (event) => {
    const piece = (event.target as HTMLElement).dataset?.peca;
    if (!piece || !game) return;
    element(doc, 'promocao').hidden = true;
    game.promote(piece);
    board.moveTo(board.cursorSquare, true);
  });
  const ask = (id: string, answer: (current: PageGame) => Spoken) =>
    element(doc, id).addEventListener('click', () => {
      if (game) sayIt(answer(game));
    });
  ask('vez', (g) => ({ text: whoseTurn(g.board, g.playerWhite) }));
  ask('ultima', (g) => g.lastMoveAnswer());
  ask('brancas', (g) => piecesOf(g.board, true));
  ask('pretas', (g) => piecesOf(g.board, false));
  // The board's questions, for a player on a touch screen: about the square last touched.
  const answerOf = (command: string) => (g: PageGame) =>
    answerCommand(command, g.board, board.cursorSquare)?.said ?? { text: '' };
  ask('alcancam', (g) => attackersOf(g.board, board.cursorSquare));
  ask('alcanca', answerOf('SeenFromCursor'));
  ask('posicao', answerOf('PositionInWords'));
  element(doc, 'relogio').addEventListener('click', async () => game && say(await game.clock()));
  // The PGN goes where the browser puts downloads; the words say so, as the dialog is not seen.
  element(doc, 'exportar-pgn').addEventListener('click', () => {
    if (!game) return;
    const online = game instanceof OnlineGame;
    const own = account?.name || 'Você';
    const opponent = game instanceof OnlineGame ? game.seat.opponentName : 'Computador';
    const date = new Date();
    const text = gamePgn(game.board, {
      online, date, white: game.playerWhite ? own : opponent, black: game.playerWhite ? opponent : own,
    });
    const name = `partida-${date.toISOString().slice(0, 10)}.pgn`;
    const link = Object.assign(doc.createElement('a'), { href: URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' })), download: name });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
    say(`Partida exportada no arquivo ${name}, na pasta de downloads do navegador.`);
  });
  element(doc, 'propor-empate').addEventListener('click', () => game?.offerDraw());
  element(doc, 'aceitar-empate').addEventListener('click', () => game?.acceptDraw());
  element(doc, 'abandonar').addEventListener('click', () => game?.resign());
  element(doc, 'interromper').addEventListener('click', () => game instanceof OnlineGame && void game.interrupt());
  element(doc, 'reenviar').addEventListener('click', () => game instanceof OnlineGame && void game.resend());
  window.addEventListener('pagehide', () => {
    const games = game instanceof OnlineGame ? [game, ...stillSending()] : stillSending();
    for (const online of games) online.sendLastLineNow();
    // A logoff could reach the server before a line still on its way and end the session it
    // is written with: the session then ends by itself when its pings stop.
    if (!games.some((online) => online.sending)) centre?.logoff(true);
  });

  element(doc, 'teclas').replaceChildren(...keysHelp().map((line) => Object.assign(doc.createElement('li'), { textContent: line })));
  element(doc, 'carregando').remove();
  show(doc, 'entrada');
}
