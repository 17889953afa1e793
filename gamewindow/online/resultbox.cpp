#include "resultbox.h"

#include "gamereply.h"
#include "wiretext.h"

ResultBox GameOverBox(const QString &result, bool playerWhite) {
    if (result == QtText(GameReply::Draw))
        return {QStringLiteral("Final do jogo por empate!"), QStringLiteral("Empate")};
    // The server annuls a game whose first moves were not made, or that stood still for a day.
    if (result == QtText(GameReply::Aborted))
        return {QStringLiteral("Partida anulada pelo servidor. Ninguém venceu."),
                QStringLiteral("Partida anulada")};
    const bool whiteWon = result == QtText(GameReply::WhiteWon);
    if (!whiteWon && result != QtText(GameReply::BlackWon))
        return {};
    if (whiteWon == playerWhite)
        return {QStringLiteral("parabéns, você ganhou o jogo!"), QStringLiteral("Vencedor")};
    return {whiteWon ? QStringLiteral("As brancas venceram o jogo.")
                     : QStringLiteral("As pretas venceram o jogo."),
            QStringLiteral("Final do jogo")};
}
