// The page's screens: login, the centre, the game. Every answer goes to one live region.
import { Announcer } from './announcer';
import { answerCommand, commandOf, keysHelp, puzzleCommands, screenCommands } from './boardkeys';
import { offerKeyOf, rematchWords } from './offerwords';
import { PageRematch } from './rematch';
import { BoardView } from './boardview';
import { Account, Centre } from './centre';
import { ChallengeDesk } from './challengedesk';
import { ClipPlayer } from './clipplayer';
import { ComputerEngine } from './computerengine';
import { ComputerGame } from './computergame';
import { computerLevels } from './computerlevels';
import { downloadPgn } from './download';
import { downloadFace, downloadWords } from './enginedownload';
import { gamePgn, moveListWords } from './gamerecord';
import { startEngineWorker } from './engineworker';
import type { Spoken } from './movewords';
import { liveGamesGreeting } from './livegames';
import { MyGames } from './mygames';
import { newsLines } from './newsini';
import { OnlineGame } from './onlinegame';
import { openingNameOf } from './openingname';
import type { PageGame } from './pagegame';
import { attackersOf, letterOn, piecesOf, whoseTurn } from './position';
import { PuzzleGame } from './puzzlegame';
import { SessionPuzzleRecord } from './puzzlerecord';
import { ServerPuzzleRecord } from './serverpuzzlerecord';
import { puzzleThemeNames } from './puzzleset';
import { PuzzleTrainer } from './puzzletrainer';
import { puzzleText, themeWord } from './puzzlewords';
import { Ranking } from './ranking';
import { readNewRating } from './ratingnews';
import { speedClassOf } from './ratingwords';
import { recordedMoves, ReplayGame } from './replaygame';
import { loginBody, page, passwordChangeBody } from './requestbodies';
import { ServerClient } from './serverclient';
import { LoginReading, readLoginAnswer } from './serverreplies';
import { squareNotUnderstood, typedSquare } from './squares';
import { clockFace, noClock, timeControlChoices, timeControlWords } from './timecontrol';
import { readTypedMove } from './typedmove';
import { WatchGame } from './watchgame';

function element<T extends HTMLElement>(doc: Document, id: string): T {
  const found = doc.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

/** How long the game's buttons stay after the focus went to "Voltar à lista" at an ending. */
const endingFocusMs = 200;
/** How long the engine's download goes unsaid: one the browser holds arrives within it. */
const quietDownloadMs = 1000;

/** Where the page's build puts the puzzle file; fetched when the player first opens the puzzles. */
const puzzleFile = '/jogar/puzzles.txt';
/** Said when the puzzle file could not be fetched; the button may be pressed again. */
const puzzlesUnreachableWords = 'Não foi possível carregar os exercícios. Tente de novo em instantes.';

/** Shows one screen and hides the others. */
function show(doc: Document, screen: 'entrada' | 'centro' | 'historico' | 'classificacao' | 'jogo'): void {
  for (const id of ['entrada', 'centro', 'historico', 'classificacao', 'jogo']) element(doc, id).hidden = id !== screen;
}

/** The browser's storage for this site, where the best streak is kept; null where the browser refuses it. */
function siteStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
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
  let myGames: MyGames | null = null;
  let ranking: Ranking | null = null;
  // The puzzles of this login, made when the player first opens them.
  let trainer: PuzzleTrainer | null = null;

  const toLogin = (why?: string) => {
    game?.stop();
    window.clearInterval(clockTimer);
    centre?.logoff();
    centre = null;
    myGames = null;
    ranking = null;
    trainer = null;
    showChallenges([], false);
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
    if (typing && event.key.length === 1 && !event.ctrlKey && !event.altKey) return;
    // The puzzles' keys are the browser's elsewhere (Ctrl+D keeps a bookmark).
    if (puzzleCommands.has(command) && !(current instanceof PuzzleGame)) return;
    const replaying = current instanceof ReplayGame;
    // Ctrl with the arrows goes through a replayed game; elsewhere it is the browser's.
    if (!replaying && (command === 'ReplayForward' || command === 'ReplayBack')) return;
    event.preventDefault();
    if (replaying && command === 'ReplayForward') current.forward();
    else if (replaying && command === 'ReplayBack') current.back();
    else if (command === 'Clock') void current.clock().then(say);
    else if (command === 'WhoseTurn') say(whoseTurn(current.board, current.playerWhite));
    else if (command === 'LastMove') sayIt(current.lastMoveAnswer());
    else if (command === 'TypedMove') element(doc, 'jogada').focus();
    else if (command === 'SpeakOpeningName') say(openingNameOf(current.board));
    else if (current instanceof PuzzleGame && puzzleCommands.has(command)) puzzleCommand(current, command);
    else if (command === 'GoToSquare') {
      // The field's label is read by a screen reader; the recorded voice says the window's prompt.
      element(doc, 'ir-para').focus();
      voice?.play('irpara.wav', true);
    } else sayIt(piecesOf(current.board, command === 'SpeakPieces white'));
  });

  // Whether the focus went to "Voltar à lista" at the game's end: once for each ending.
  let endingFocused = false;
  // The rematch of the online game that ended on the screen, while one may come of it.
  let rematch: PageRematch | null = null;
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
    if (game.over && game instanceof OnlineGame) sayNewRating(game);
    // A replayed game is over but was never played here: it has no buttons to play it.
    const replaying = game instanceof ReplayGame;
    // A spectator may go back to the list at any moment, and plays nothing.
    const watching = game instanceof WatchGame;
    // A puzzle is left at any moment, and has its own buttons in place of a game's.
    const puzzle = game instanceof PuzzleGame;
    const playable = !game.over && !replaying && !watching && !puzzle;
    element(doc, 'titulo-jogo').textContent = puzzle ? 'Exercícios' : 'Partida';
    element(doc, 'exercicio').hidden = !puzzle;
    const back = element(doc, 'voltar');
    back.hidden = playable;
    back.textContent = replaying ? 'Voltar a Minhas partidas' : 'Voltar à lista';
    element(doc, 'revisao').hidden = !replaying;
    element(doc, 'formulario-jogada').hidden = replaying;
    // Its record is the server's, downloaded from Minhas partidas.
    element(doc, 'exportar-pgn').hidden = replaying || puzzle;
    element(doc, 'relogio').hidden = puzzle;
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
    // A game on line that ended may have its rematch, read from its end on.
    if (game instanceof OnlineGame && game.over && !rematch)
      rematch = new PageRematch(game.seat, client, say, (next) => {
        rematch = null;
        startGame(next);
      }, refreshGame);
    element(doc, 'revanche').hidden = !rematch?.isOpen;
    element(doc, 'recusar-revanche').hidden = !rematch?.offeredToPlayer;
    element(doc, 'aceitar-empate').hidden = !game.drawOffered || !playable;
    const drawButton = element(doc, 'propor-empate');
    drawButton.hidden = !playable;
    // On line a draw is offered to the opponent; against the computer it is claimed.
    drawButton.textContent = online ? 'Propor empate' : 'Pedir empate';
    element(doc, 'abandonar').hidden = !playable;
    element(doc, 'pedir-voltar').hidden = !playable || !online;
    const takebackAsked = game instanceof OnlineGame && game.takebackAsked && !game.over;
    element(doc, 'aceitar-voltar').hidden = !takebackAsked;
    element(doc, 'recusar-voltar').hidden = !takebackAsked;
    element(doc, 'interromper').hidden = !playable || !online;
    element(doc, 'reenviar').hidden = !playable || !online;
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

  // The player's new rating after each online game with a clock (only those can be rated),
  // once the server has recorded it; said wherever the player is by then, and shown beside the
  // game's ending while it is on the screen.
  const ratingAsked = new Set<number>();
  const sayNewRating = (online: OnlineGame) => {
    if (online.seat.control.baseSeconds === 0 || ratingAsked.has(online.seat.game) || !centre) return;
    ratingAsked.add(online.seat.game);
    const asking = centre;
    const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
    void readNewRating(client, online.seat.ownCode, online.seat.game, pause, () => centre !== asking).then((words) => {
      if (!words || centre !== asking) return;
      const shown = element(doc, 'novo-rating');
      if (game === online) {
        shown.textContent = `${words}.`;
        shown.hidden = false;
      }
      say(words);
    });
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
    const times = game instanceof OnlineGame || game instanceof WatchGame ? game.timesLeft() : null;
    const shown = element(doc, 'tempos');
    shown.hidden = !times;
    if (times) shown.textContent = `Tempo restante: brancas ${clockFace(times.whiteMs)}, pretas ${clockFace(times.blackMs)}.`;
  };

  const engineDownload = element(doc, 'carga-computador');
  const showGame = (next: PageGame) => {
    game?.stop();
    game = next;
    engineDownload.hidden = true;
    element(doc, 'novo-rating').hidden = true;
    endingFocused = false;
    window.clearInterval(clockTimer);
    clockTimer = window.setInterval(showTimes, 1000);
    showTimes();
    if (centre) {
      // A replay is no game under way: an invitation may still be made and accepted.
      // Nor are puzzles, which an accepted invitation leaves.
      centre.playing = !(next instanceof ReplayGame) && !(next instanceof PuzzleGame);
    }
    show(doc, 'jogo');
    board.moveTo(next.playerWhite ? 53 : 13, false);
    refreshGame();
    next.start();
    board.moveTo(board.cursorSquare, true);
  };

  // Exercícios: the puzzle file is fetched on the first opening, not with the page.
  const rating = element(doc, 'rating-exercicios');
  const openPuzzles = async () => {
    if (!centre || element(doc, 'centro').hidden) return;
    if (!trainer) {
      const asking = centre;
      const reply = await fetch(puzzleFile).catch(() => null);
      const text = reply?.ok ? await reply.text().catch(() => null) : null;
      if (centre !== asking || element(doc, 'centro').hidden) return;
      if (text === null) return say(puzzlesUnreachableWords);
      // A logged-in player's record is the server's; the page holds no record of its own.
      const record = account ? new ServerPuzzleRecord(client, account.code) : new SessionPuzzleRecord();
      const made: PuzzleTrainer = new PuzzleTrainer(record, (n) => Math.floor(Math.random() * n), {
        say,
        open: (puzzle, line) => {
          if (trainer === made)
            showGame(new PuzzleGame(puzzle, line, {
              ...gameEvents,
              finished: (done, solved) => void made.finished(done, solved),
              outcome: (done, solved) => made.outcome(done, solved),
            }));
        },
        standingChanged: (standing) => {
          rating.textContent = `Seu rating de exercícios: ${Math.round(standing.rating)}${standing.provisional ? ', provisório' : ''}.`;
        },
      }, siteStorage());
      trainer = made;
      made.setPuzzles(text);
      await made.loadStanding();
      if (trainer !== made || element(doc, 'centro').hidden) return;
    }
    element<HTMLSelectElement>(doc, 'exercicio-tema').value = trainer.theme;
    trainer.next();
  };
  const puzzleCommand = (current: PuzzleGame, command: string) => {
    if (command === 'PuzzleNext') trainer?.next();
    else if (command === 'PuzzleHint') current.hint();
    else if (command === 'PuzzleSolution') current.showSolution();
    else if (command === 'PuzzleRestart') current.retry();
    else if (command === 'PuzzleRepeat') current.repeatPosition();
  };
  element(doc, 'abrir-exercicios').addEventListener('click', () => void openPuzzles());
  for (const [id, command] of [['exercicio-proximo', 'PuzzleNext'], ['exercicio-dica', 'PuzzleHint'],
    ['exercicio-solucao', 'PuzzleSolution'], ['exercicio-recomecar', 'PuzzleRestart'], ['exercicio-posicao', 'PuzzleRepeat']])
    element(doc, id).addEventListener('click', () => game instanceof PuzzleGame && puzzleCommand(game, command));
  element(doc, 'exercicio-sequencia').addEventListener('click', () => trainer?.startStreak());
  const themes = element<HTMLSelectElement>(doc, 'exercicio-tema');
  themes.replaceChildren(...['', ...puzzleThemeNames].map((theme) =>
    Object.assign(doc.createElement('option'), { value: theme, textContent: theme === '' ? puzzleText('AnyTheme') : themeWord(theme) })));
  themes.addEventListener('change', () => trainer?.setTheme(themes.value));

  const startGame = (seat: ConstructorParameters<typeof OnlineGame>[0]) =>
    showGame(new OnlineGame(seat, client, gameEvents));

  const controls = element<HTMLSelectElement>(doc, 'relogio-convite');
  controls.replaceChildren(...timeControlChoices.map((control, index) =>
    Object.assign(doc.createElement('option'), { value: String(index), textContent: timeControlWords(control) })));
  // The list shows the ratings of the class of the invitation being made: asked for again at once.
  controls.addEventListener('change', () => void centre?.ping());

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

  // The open challenges: a button for each, Enter accepts; the player's own is posted with the
  // invitations' clock and withdrawn by its own button.
  const challengeList = element<HTMLUListElement>(doc, 'desafios');
  const withdrawButton = element<HTMLButtonElement>(doc, 'retirar-desafio');
  const busyElsewhere = () => {
    if (!centre?.playing) return false;
    say('Termine a partida em andamento antes de outra.');
    return true;
  };
  // Rebuilt only when it changes, so that a ping does not take the focus off a challenge.
  let challengesShown = '';
  const showChallenges = (challenges: readonly { id: number; words: string }[], ownOpen: boolean) => {
    withdrawButton.hidden = !ownOpen;
    const shown = JSON.stringify(challenges);
    if (shown === challengesShown) return;
    challengesShown = shown;
    challengeList.replaceChildren(...challenges.map(({ id, words }) => {
      const item = doc.createElement('li');
      const button = doc.createElement('button');
      button.type = 'button';
      button.textContent = words;
      button.addEventListener('click', () => {
        if (!busyElsewhere()) void centre?.challenges?.accept(id);
      });
      item.append(button);
      return item;
    }));
    element(doc, 'sem-desafios').hidden = challenges.length > 0;
  };
  element(doc, 'novo-desafio').addEventListener('click', () => {
    if (busyElsewhere()) return;
    const control = timeControlChoices[Number(controls.value)] ?? noClock;
    void centre?.challenges?.post(control, element<HTMLSelectElement>(doc, 'desafio-rating').value === '1');
  });
  withdrawButton.addEventListener('click', () => void centre?.challenges?.withdraw());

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
      inviteRated: () => element<HTMLSelectElement>(doc, 'rating-convite').value === 'rating',
      ratingClass: () => speedClassOf(timeControlChoices[Number(controls.value)] ?? noClock),
      invitePrivate: () => element<HTMLInputElement>(doc, 'convite-privado').checked,
      sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.'),
      watchGame: (watched) => showGame(new WatchGame(watched, client, gameEvents)),
      rejoinGame: (live) => startGame({
        playerNumber: live.playerNumber, game: live.game, ownCode: account!.code, opponentCode: live.opponentCode,
        ownName: account!.name, opponentName: live.opponentName, control: live.control, rejoining: true,
      }),
    }, element(doc, 'partidas'), element(doc, 'partidas-em-andamento'));
    myGames = new MyGames(doc, {
      heading: element(doc, 'titulo-historico'), summary: element(doc, 'resumo-historico'), list: element(doc, 'lista-historico'),
      previous: element(doc, 'pagina-anterior'), next: element(doc, 'pagina-seguinte'),
    }, client, account.code, {
      say,
      replay: (archived, pgn, summary) => {
        const moves = recordedMoves(pgn);
        if (!moves) return say('A partida que o servidor mandou não pôde ser lida.');
        showGame(new ReplayGame(moves, archived.white === account?.code, summary, gameEvents));
      },
      sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.'),
    });
    ranking = new Ranking(doc, {
      speed: element(doc, 'classe-classificacao'), summary: element(doc, 'resumo-classificacao'),
      list: element(doc, 'lista-classificacao'), previous: element(doc, 'classificacao-anterior'),
      next: element(doc, 'classificacao-seguinte'),
    }, client, account.code, { say, sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.') });
    const thisCentre = centre;
    thisCentre.challenges = new ChallengeDesk(client, account.code, {
      say: (text) => say(text),
      startGame: (challenge) => startGame({
        playerNumber: challenge.player, game: challenge.game, ownCode: account!.code, opponentCode: challenge.opponent,
        ownName: account!.name, opponentName: challenge.name, control: challenge.control,
      }),
      show: showChallenges,
      sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.'),
      refresh: () => void thisCentre.ping(),
    });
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
  // The list is shown once read: a refusal is said where the player is.
  element(doc, 'abrir-historico').addEventListener('click', async () => {
    const opening = myGames;
    // Meanwhile a game may have started, or the session ended.
    if (!opening || !(await opening.load(1)) || opening !== myGames || element(doc, 'centro').hidden) return;
    show(doc, 'historico');
    opening.focusOpened();
  });
  element(doc, 'baixar-todas').addEventListener('click', () => void myGames?.downloadAll());
  // The ranking opens on the class of the invitation being made, else rápida.
  element(doc, 'abrir-classificacao').addEventListener('click', async () => {
    const opening = ranking;
    if (!opening) return;
    opening.choose(speedClassOf(timeControlChoices[Number(controls.value)] ?? noClock) ?? 'rapida');
    if (!(await opening.load(1)) || opening !== ranking || element(doc, 'centro').hidden) return;
    show(doc, 'classificacao');
    element(doc, 'classe-classificacao').focus();
  });
  const backToList = () => {
    show(doc, 'centro');
    element(doc, 'titulo-centro').focus();
    say('Você voltou à lista de usuários on-line.');
  };
  element(doc, 'fechar-historico').addEventListener('click', backToList);
  element(doc, 'fechar-classificacao').addEventListener('click', backToList);
  const replay = (id: string, step: (replayed: ReplayGame) => void) =>
    element(doc, id).addEventListener('click', () => game instanceof ReplayGame && step(game));
  replay('revisao-inicio', (replayed) => replayed.toStart());
  replay('revisao-anterior', (replayed) => replayed.back());
  replay('revisao-proximo', (replayed) => replayed.forward());
  replay('revisao-fim', (replayed) => replayed.toEnd());
  element(doc, 'sair').addEventListener('click', () => {
    // Logging off ends the session those lines are written with.
    if (stillSending().length > 0)
      return say('Sua última jogada ainda está sendo enviada ao servidor. Aguarde um instante para sair.');
    toLogin('Você saiu.');
  });
  element(doc, 'voltar').addEventListener('click', () => {
    if (game instanceof ReplayGame) {
      window.clearInterval(clockTimer);
      game = null;
      show(doc, 'historico');
      say('Você voltou a Minhas partidas.');
      myGames?.focusOpened();
      return;
    }
    rematch?.leave();
    rematch = null;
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
  // The square typed after I (the window's F3): the cursor goes there, as the window's does; a
  // text that names no square is said, and stays selected for the next one.
  const goToField = element<HTMLInputElement>(doc, 'ir-para');
  element(doc, 'formulario-ir-para').addEventListener('submit', (event) => {
    event.preventDefault();
    if (!game) return;
    const square = typedSquare(goToField.value);
    if (square === 0) {
      say(squareNotUnderstood(goToField.value));
      goToField.select();
      return;
    }
    goToField.value = '';
    board.goTo(square);
  });
  // Esc leaves the field for the board, as it closes the window's entry.
  goToField.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    goToField.value = '';
    board.moveTo(board.cursorSquare, true);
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
  ask('abertura', (g) => ({ text: openingNameOf(g.board) }));
  element(doc, 'relogio').addEventListener('click', async () => game && say(await game.clock()));
  // The PGN goes where the browser puts downloads; the words say so, as the dialog is not seen.
  element(doc, 'exportar-pgn').addEventListener('click', () => {
    if (!game) return;
    const online = game instanceof OnlineGame || game instanceof WatchGame;
    const own = account?.name || 'Você';
    const opponent = game instanceof OnlineGame ? game.seat.opponentName : 'Computador';
    const date = new Date();
    // A watched game is named after its two players.
    const players = game instanceof WatchGame ? { white: game.watched.whiteName, black: game.watched.blackName }
      : { white: game.playerWhite ? own : opponent, black: game.playerWhite ? opponent : own };
    const text = gamePgn(game.board, { online, date, ...players });
    say(`Partida exportada ${downloadPgn(doc, `partida-${date.toISOString().slice(0, 10)}.pgn`, text)}`);
  });
  element(doc, 'propor-empate').addEventListener('click', () => game?.offerDraw());
  element(doc, 'aceitar-empate').addEventListener('click', () => game?.acceptDraw());
  element(doc, 'abandonar').addEventListener('click', () => game?.resign());
  element(doc, 'pedir-voltar').addEventListener('click', () => game instanceof OnlineGame && game.askTakeback());
  element(doc, 'aceitar-voltar').addEventListener('click', () => game instanceof OnlineGame && game.answerTakeback(true));
  element(doc, 'recusar-voltar').addEventListener('click', () => game instanceof OnlineGame && game.answerTakeback(false));
  element(doc, 'revanche').addEventListener('click', () => void rematch?.offerOrAccept());
  element(doc, 'recusar-revanche').addEventListener('click', () => void rematch?.decline());
  // The offers' keys, as in the game window, wherever they edit no text.
  doc.addEventListener('keydown', (event) => {
    const key = offerKeyOf(event);
    const target = event.target as HTMLElement | null;
    const typing = target instanceof HTMLInputElement && !['checkbox', 'radio', 'button', 'submit'].includes(target.type);
    if (!key || typing || !(game instanceof OnlineGame) || element(doc, 'jogo').hidden) return;
    event.preventDefault();
    if (key === 'rematch') {
      if (rematch) void rematch.offerOrAccept();
      else say(rematchWords.notNow);
    } else if (key === 'ask') game.askTakeback();
    else if (key === 'decline' && !game.takebackAsked && rematch?.offeredToPlayer) void rematch.decline();
    else game.answerTakeback(key === 'accept');
  });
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
