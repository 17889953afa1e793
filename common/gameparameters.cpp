/*
 * Builds the argument lists that the centre passes to the game window, and recognises puzzle lists
 * that carry a player. Each builder returns a fresh QStringList; the puzzle and archive lists
 * start from the two-item pair for a computer game with white.
 */
#include "gameparameters.h"

#include "puzzlesparameter.h"
#include "requestbodies.h"

#include <algorithm>

QStringList ComputerGameParameters(bool playBlack) {
    return {playBlack ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")};
}

QStringList PuzzleParameters(int player) {
    // Example: player 15 gives "0", "0", "--exercicios", "--jogador=15"; a player of 0 or below
    // stops after the third item.
    QStringList parameters = ComputerGameParameters(false) << PuzzlesParameter;
    if (player > 0)
        parameters << PuzzlePlayerPrefix + QString::number(player);
    return parameters;
}

bool ActsAsPlayer(const QStringList &parameters) {
    // The player item is searched for only from the fourth item on, where a theme may come before
    // it. value gives an empty text for a missing third item, so a list shorter than three items
    // is never a player's.
    const QStringList after = parameters.mid(3);
    return parameters.value(2) == PuzzlesParameter &&
           std::any_of(after.begin(), after.end(),
                       [](const QString &item) { return item.startsWith(PuzzlePlayerPrefix); });
}

QStringList OnlineGameParameters(int playerNumber, int game, int ownCode, int otherCode,
                                 const QString &otherName, const QString &ownName,
                                 const TimeControl &control, bool rated) {
    QStringList parameters = {QString::number(playerNumber),
                              QString::number(game),
                              QString::number(ownCode),
                              QString::number(otherCode),
                              otherName,
                              ownName};
    if (control.Limited())
        parameters.append(QString::fromStdString(FormatTimeControl(control)));
    // The rated marker depends on the clock too, so a rated flag on an unlimited control is
    // dropped and the list keeps its six items.
    if (control.Limited() && rated)
        parameters.append(QString::fromUtf8(BodyFields::Rated.data(), BodyFields::Rated.size()));
    return parameters;
}

QStringList ArchivedGameParameters(const QString &path) {
    return ComputerGameParameters(false) << path;
}

QStringList WatchedGameParameters(int game, const QString &whiteName, const QString &blackName) {
    // Each name stays one item, so names with blanks need no quoting.
    return {QStringLiteral("assistir"), QString::number(game), whiteName, blackName};
}
