#include "clocktext.h"

#include <algorithm>

namespace {

/// Whole seconds as minutes and two-digit seconds ("0:22", "12:05").
QString MinutesAndSeconds(qint64 seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ClockText(qint64 totalTime, qint64 whiteUsed, qint64 blackUsed, bool whiteToMove,
                  qint64 msSinceLastMove) {
    (whiteToMove ? whiteUsed : blackUsed) += msSinceLastMove;
    if (totalTime <= 0)
        return QStringLiteral("Brancas usaram %1, pretas usaram %2")
            .arg(MinutesAndSeconds(whiteUsed / 1000), MinutesAndSeconds(blackUsed / 1000));
    // A side whose time has run out shows none left, not a debt.
    const auto left = [totalTime](qint64 used) {
        return MinutesAndSeconds(std::max<qint64>(0, totalTime - used) / 1000);
    };
    return QStringLiteral("Brancas têm %1, pretas têm %2").arg(left(whiteUsed), left(blackUsed));
}
