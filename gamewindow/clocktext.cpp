#include "clocktext.h"

#include <QStringList>
#include <algorithm>

namespace {

/// Whole seconds as minutes and two-digit seconds ("0:22", "12:05").
QString MinutesAndSeconds(qint64 ms) {
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ClockText(bool limited, qint64 whiteMs, qint64 blackMs) {
    return (limited ? QStringLiteral("Brancas têm %1, pretas têm %2")
                    : QStringLiteral("Brancas usaram %1, pretas usaram %2"))
        .arg(MinutesAndSeconds(whiteMs), MinutesAndSeconds(blackMs));
}

QString SpokenClock(bool limited, qint64 ownMs, qint64 opponentMs, const QString &opponentName) {
    const QString name = opponentName.isEmpty() ? QStringLiteral("seu oponente") : opponentName;
    return (limited ? QStringLiteral("Você tem %1; %2 tem %3")
                    : QStringLiteral("Você usou %1; %2 usou %3"))
        .arg(SpokenDuration(ownMs), name, SpokenDuration(opponentMs));
}
