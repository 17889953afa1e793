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

/** The takeback's keys on the game's screen, as in the game window: Ctrl+Z, Ctrl+Shift+Z, Ctrl+Shift+X. */
export function takebackKeyOf(event: { key: string; ctrlKey: boolean; shiftKey: boolean; altKey?: boolean }):
  'ask' | 'accept' | 'decline' | undefined {
  if (!event.ctrlKey || event.altKey) return undefined;
  const key = event.key.toLowerCase();
  if (key === 'z') return event.shiftKey ? 'accept' : 'ask';
  if (key === 'x' && event.shiftKey) return 'decline';
  return undefined;
}
