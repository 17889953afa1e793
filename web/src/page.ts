// The page's screens: login, the centre, the game. Every answer goes to one live region.
import { Announcer } from './announcer';
import { BoardView } from './boardview';
import { Account, Centre } from './centre';
import { newsLines } from './newsini';
import { OnlineGame } from './onlinegame';
import { attackersOf, letterOn, piecesOf, whoseTurn } from './position';
import { loginBody, page } from './requestbodies';
import { ServerClient } from './serverclient';
import { readLoginAnswer } from './serverreplies';
import { readTypedMove } from './typedmove';

function element<T extends HTMLElement>(doc: Document, id: string): T {
  const found = doc.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

/** Shows one screen and hides the others. */
function show(doc: Document, screen: 'entrada' | 'centro' | 'jogo'): void {
  for (const id of ['entrada', 'centro', 'jogo']) element(doc, id).hidden = id !== screen;
}

/** Starts the page: the login form first. */
export function startPage(doc: Document): void {
  const client = new ServerClient();
  const announcer = new Announcer(element(doc, 'anuncio'));
  const say = (text: string) => announcer.say(text);
  let centre: Centre | null = null;
  let game: OnlineGame | null = null;
  let account: Account | null = null;

  const toLogin = (why: string) => {
    game?.stop();
    centre?.logoff();
    centre = null;
    client.clearSession();
    show(doc, 'entrada');
    say(why);
    element(doc, 'login').focus();
  };

  const board = new BoardView(element(doc, 'tabuleiro'), {
    mayMove: () => (game ? game.whyNotNow() : 'Nenhuma partida em andamento.'),
    playerWhite: () => game?.playerWhite ?? true,
    letterOn: (square) => (game ? letterOn(game.board, square) : ' '),
    dropped: (from, to) => game?.playOwn(from, to),
    say,
    key: (event, cursor) => (game ? boardKey(event, cursor, game) : false),
  });

  const boardKey = (event: KeyboardEvent, cursor: number, current: OnlineGame): boolean => {
    const key = event.key.toLowerCase();
    if (event.ctrlKey) return false;
    if (key === 'v' && !event.shiftKey) say(whoseTurn(current.board, current.playerWhite));
    else if (key === 'u' && !event.shiftKey) say(current.lastMoveWords || 'Nenhuma jogada ainda.');
    else if (key === 'a' && !event.shiftKey) say(attackersOf(current.board, cursor));
    else if (event.key === 'F8') say(piecesOf(current.board, !event.shiftKey));
    else if (event.key === 'F12') void current.clock().then(say);
    else return false;
    return true;
  };

  const refreshGame = () => {
    if (!game) return;
    board.render(game.board);
    element(doc, 'aceitar-empate').hidden = !game.drawOffered || game.over;
    element(doc, 'propor-empate').hidden = game.over;
    element(doc, 'abandonar').hidden = game.over;
    element(doc, 'voltar').hidden = !game.over;
    if (game.over) {
      element(doc, 'promocao').hidden = true;
      board.dropPick();
      if (centre) centre.playing = false;
    }
  };

  const startGame = (seat: ConstructorParameters<typeof OnlineGame>[0]) => {
    game?.stop();
    game = new OnlineGame(seat, client, {
      say,
      changed: refreshGame,
      choosePromotion: () => {
        const group = element(doc, 'promocao');
        group.hidden = false;
        (group.querySelector('button') as HTMLButtonElement).focus();
      },
    });
    if (centre) centre.playing = true;
    show(doc, 'jogo');
    board.moveTo(seat.playerNumber === 0 ? 53 : 13, false);
    refreshGame();
    game.start();
    board.moveTo(board.cursorSquare, true);
  };

  element(doc, 'formulario-entrada').addEventListener('submit', async (event) => {
    event.preventDefault();
    const login = element<HTMLInputElement>(doc, 'login');
    const password = element<HTMLInputElement>(doc, 'senha');
    const reply = await client.post(page.login, loginBody(login.value, password.value));
    const reading = readLoginAnswer(reply.status === 200 ? reply.body : '');
    password.value = '';
    if (reading.kind === 'refused') return say('Login ou senha inválida!');
    if (reading.kind !== 'accepted') return say('O servidor não respondeu ao login. Tente de novo em instantes.');
    client.setSession(reading.session);
    account = { code: reading.code, name: reading.name.trim() || login.value };
    centre = new Centre(element(doc, 'usuarios'), client, account, {
      say,
      startGame: (entry, playerNumber) => startGame({
        playerNumber, game: entry.game, ownCode: account!.code, opponentCode: entry.code,
        ownName: account!.name, opponentName: entry.name,
      }),
      sessionEnded: () => toLogin('Sua sessão terminou. Entre de novo.'),
    });
    show(doc, 'centro');
    element(doc, 'titulo-centro').tabIndex = -1;
    element(doc, 'titulo-centro').focus();
    void loadNews();
    const others = await centre.start();
    const count = others === 0 ? 'Ninguém mais' : others === 1 ? 'Mais 1 usuário' : `Mais ${others} usuários`;
    say(`Olá, ${account.name}. Você está conectado. ${count} on-line.`);
  });

  const loadNews = async () => {
    const reply = await client.get(page.news);
    const news = element(doc, 'noticias');
    news.replaceChildren(...(reply.status === 200 ? newsLines(reply.body) : [])
      .filter((line) => line.trim() !== '')
      .map((line) => Object.assign(doc.createElement('p'), { textContent: line })));
  };

  element(doc, 'atualizar').addEventListener('click', () => void centre?.ping());
  element(doc, 'sair').addEventListener('click', () => toLogin('Você saiu.'));
  element(doc, 'voltar').addEventListener('click', () => {
    game?.stop();
    game = null;
    show(doc, 'centro');
    element(doc, 'titulo-centro').focus();
    void centre?.ping();
  });
  element(doc, 'formulario-jogada').addEventListener('submit', (event) => {
    event.preventDefault();
    const field = element<HTMLInputElement>(doc, 'jogada');
    if (!game) return;
    const why = game.whyNotNow();
    if (why) return say(why);
    const typed = readTypedMove(game.board, field.value);
    if (typed.kind === 'error') return say(typed.message);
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
  const ask = (id: string, answer: (current: OnlineGame) => string) =>
    element(doc, id).addEventListener('click', () => game && say(answer(game)));
  ask('vez', (g) => whoseTurn(g.board, g.playerWhite));
  ask('ultima', (g) => g.lastMoveWords || 'Nenhuma jogada ainda.');
  ask('brancas', (g) => piecesOf(g.board, true));
  ask('pretas', (g) => piecesOf(g.board, false));
  element(doc, 'relogio').addEventListener('click', async () => game && say(await game.clock()));
  element(doc, 'propor-empate').addEventListener('click', () => game?.offerDraw());
  element(doc, 'aceitar-empate').addEventListener('click', () => game?.acceptDraw());
  element(doc, 'abandonar').addEventListener('click', () => game?.resign());
  window.addEventListener('pagehide', () => centre?.logoff(true));

  element(doc, 'carregando').remove();
  show(doc, 'entrada');
}
