#include "gameparameters.h"

#include "requestbodies.h"
#include "puzzlesparameter.h"

QStringList ComputerGameParameters(bool playBlack) {
    return {playBlack ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")};
}

QStringList PuzzleParameters() {
    return ComputerGameParameters(false) << PuzzlesParameter;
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
    if (control.Limited() && rated)
        parameters.append(QString::fromUtf8(BodyFields::Rated.data(), BodyFields::Rated.size()));
    return parameters;
}

QStringList ArchivedGameParameters(const QString &path) {
    return ComputerGameParameters(false) << path;
}

QStringList WatchedGameParameters(int game, const QString &whiteName, const QString &blackName) {
    return {QStringLiteral("assistir"), QString::number(game), whiteName, blackName};
}
