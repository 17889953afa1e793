/*
 * Builds the argument lists a game window is started with. Computer games, puzzles and archived
 * games all share the two-item list of ComputerGameParameters with one item appended. Online games
 * instead pass the player number, the game, both codes and both names, then the clock when there
 * is one.
 */
#include "gameparameters.h"

#include "puzzlesparameter.h"

QStringList ComputerGameParameters(bool playBlack) {
    // The first item is "1" when the player takes black, else "0"; the second is always "0".
    return {playBlack ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")};
}

QStringList PuzzleParameters() {
    return ComputerGameParameters(false) << PuzzlesParameter;
}

QStringList OnlineGameParameters(int playerNumber, int game, int ownCode, int otherCode,
                                 const QString &otherName, const QString &ownName,
                                 const TimeControl &control) {
    QStringList parameters = {QString::number(playerNumber),
                              QString::number(game),
                              QString::number(ownCode),
                              QString::number(otherCode),
                              otherName,
                              ownName};
    // The time control is appended only when limited, so a game without a clock has six items.
    if (control.Limited())
        parameters.append(QString::fromStdString(FormatTimeControl(control)));
    return parameters;
}

QStringList ArchivedGameParameters(const QString &path) {
    return ComputerGameParameters(false) << path;
}
