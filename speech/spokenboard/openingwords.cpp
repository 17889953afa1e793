/*
 * Chooses F11's sentence about the game's opening from a GameOpening and two flags.
 */
#include "openingwords.h"

// The checks run in order. A game set up elsewhere is told so even after moves, and a complete
// opening's name wins over the openings the moves only begin.
QString OpeningInWords(const GameOpening &opening, bool movesPlayed, bool fromStartPosition) {
    if (!fromStartPosition)
        return QStringLiteral("A partida não começou da posição inicial: não há abertura");
    if (!movesPlayed)
        return QStringLiteral("Nenhum lance jogado: a abertura ainda não começou");
    if (!opening.name.isEmpty())
        return opening.name;
    if (opening.begun.size() == 1)
        return QStringLiteral("Começo da abertura ") + opening.begun.first();
    if (!opening.begun.isEmpty())
        return QStringLiteral("Nenhuma abertura completa ainda: estes lances começam %1 aberturas")
            .arg(opening.begun.size());
    return QStringLiteral("Nenhuma abertura conhecida começa com estes lances");
}
