/*
 * Gives the display names and target ratings for levels 9 to 11, and finds the outside engine's
 * program when it is installed as an executable.
 */
#include "strengthlevels.h"

#include <QFileInfo>

namespace StrengthLevels {

QString Name(int level) {
    switch (level) {
    case 9:
        return QStringLiteral("Forte");
    case 10:
        return QStringLiteral("Mestre");
    case 11:
        return QStringLiteral("Máximo");
    default:
        return {};
    }
}

int Elo(int level) {
    switch (level) {
    case 9:
        return 1900;
    case 10:
        return 2300;
    default:
        // Level 11 lands here as well: 0 means the engine plays at full strength.
        return 0;
    }
}

QString InstalledEngine() {
    // Where Debian's stockfish package puts its engine.
    const QString stockfish = QStringLiteral("/usr/games/stockfish");
    return QFileInfo(stockfish).isExecutable() ? stockfish : QString();
}

} // namespace StrengthLevels
