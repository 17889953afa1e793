#pragma once

#include "endingtexts.h"

#include <QString>

// How a game's endings are told, from the table endingtexts.tsv that the browser page reads
// too: the window's endings, its result box and its draws all take their words from here.

/// The text of one entry of the table.
QString EndingText(EndingWord word);

/// Who won: "As brancas venceram o jogo." or "As pretas venceram o jogo.".
QString WinnerWords(bool whiteWon);

/// The player was mated, with who won: "Você levou xeque-mate. As pretas venceram o jogo.".
QString MatedWords(bool playerWhite);

/// The player's own resignation, with who won: "Você abandonou a partida. As brancas venceram
/// o jogo.".
QString ResignedWords(bool playerWhite);

/// The opponent's time ran out: "O tempo de Bia acabou. Você venceu por tempo.", or "do seu
/// oponente" when no name is known.
QString OpponentTimeOutWords(const QString &opponentName);

/// A draw's words ("empate por afogamento") as the sentence that ends a game: "Empate por
/// afogamento.".
QString DrawSentence(const QString &drawWords);
