// What the player hears of taking back a move by consent, word for word as the game window
// says it (the keys are the same in both).
export const takebackWords = {
  asked: (opponent: string) =>
    `${opponent} pede para voltar a última jogada. Para aceitar, tecle Control Shift Z; para recusar, Control Shift X.`,
  sent: (opponent: string) => `Pedido para voltar a jogada enviado a ${opponent}.`,
  accepted: (opponent: string) => `${opponent} aceitou voltar a jogada. Sua vez.`,
  declined: (opponent: string) => `${opponent} recusou voltar a jogada.`,
  given: (opponent: string) => `Jogada de ${opponent} desfeita. Vez de ${opponent}.`,
  refused: 'Pedido para voltar a jogada recusado.',
  notOnline: 'Só é possível pedir para voltar a jogada numa partida pela internet em andamento.',
  noMove: 'Você ainda não fez nenhuma jogada para voltar.',
  firstMove: 'A primeira jogada de cada lado não pode ser voltada.',
  answered: (opponent: string) => `${opponent} já respondeu à sua jogada: ela não pode mais ser voltada.`,
  askedAlready: 'Você já pediu para voltar esta jogada.',
  nothingToDecline: 'Não há proposta para recusar.',
} as const;

/**
 * The offers' keys on the game's screen, as in the game window: Ctrl+Z asks to take back the
 * player's move, Ctrl+Shift+Z accepts the opponent's request, Ctrl+Shift+X declines what
 * waits (a takeback request, else a rematch offer), Ctrl+R offers or accepts a rematch.
 */
export function offerKeyOf(event: { key: string; ctrlKey: boolean; shiftKey: boolean; altKey?: boolean }):
  'ask' | 'accept' | 'decline' | 'rematch' | undefined {
  if (!event.ctrlKey || event.altKey) return undefined;
  const key = event.key.toLowerCase();
  if (key === 'z') return event.shiftKey ? 'accept' : 'ask';
  if (key === 'x' && event.shiftKey) return 'decline';
  if (key === 'r' && !event.shiftKey) return 'rematch';
  return undefined;
}

/** What the player hears of a rematch that the page cannot put in one state. */
export const rematchWords = {
  notNow: 'A revanche só pode ser proposta depois do fim de uma partida pela internet.',
  notSent: 'Não foi possível falar com o servidor sobre a revanche; tente de novo.',
} as const;

/** A rematch's state as the player hears it once it changes; empty for none. `nowWhite`: the player's colour in the rematch. */
export function rematchStateWords(state: number, opponent: string, nowWhite: boolean): string {
  switch (state) {
    case 1: return `Proposta de revanche enviada a ${opponent}.`;
    case 2: return `${opponent} propõe uma revanche. Para aceitar, tecle Control R; para recusar, Control Shift X.`;
    case 3: return nowWhite ? 'Revanche aceita. Você joga com as brancas.' : 'Revanche aceita. Você joga com as pretas.';
    case 4: return 'Revanche recusada.';
    case 5: return 'A proposta de revanche expirou.';
    case 6: return `${opponent} saiu.`;
    default: return '';
  }
}

/** Why the server refused the player's act, from its reason. */
export function rematchRefusedWords(reason: string, opponent: string): string {
  switch (reason) {
    case 'the game is not over': return rematchWords.notNow;
    case 'the caller offered a rematch already': return 'Você já propôs uma revanche nesta partida.';
    case 'the offer lapsed': return rematchStateWords(5, opponent, true);
    case 'the opponent left': return rematchStateWords(6, opponent, true);
    case "the opponent's offer waits for the caller's answer":
      return `${opponent} já propôs uma revanche: tecle Control R para aceitar.`;
    case 'no rematch was offered to the caller': return 'Não há proposta de revanche para responder.';
    default: return 'O servidor não aceitou a revanche.';
  }
}
