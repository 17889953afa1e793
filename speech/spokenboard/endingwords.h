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

/// How a game someone watches ended.
enum class WatchedEnd {
    Mate,            ///< the side named was mated
    Resigned,        ///< the side named resigned
    DrawAgreed,      ///< a draw offer was accepted
    DrawnOnTheBoard, ///< a draw of the rules; the detail is its words ("empate por afogamento")
    TimeOut,         ///< the side named ran out of time; the detail is the result ("0" a draw)
    Interrupted,     ///< the side named interrupted the game
    Result,          ///< the server's result alone: "0" a draw, "1" white won, "2" black won
    Aborted,         ///< the server annulled the game
};

/// A watched game's ending as its spectator hears it, about both players by name: "Ana
/// abandonou a partida. As pretas venceram o jogo.". `white` is the side the ending names.
QString WatchedEndingWords(WatchedEnd end, bool white, const QString &whiteName,
                           const QString &blackName, const QString &detail = {});
/// A move taken back by consent, as its spectator hears it: whose move went back, who agreed,
/// and whose turn it is now (the mover's): "Ana voltou a última jogada, com o acordo de Bia.
/// Vez das brancas.".
QString WatchedTakebackWords(bool moverWhite, const QString &whiteName, const QString &blackName);
