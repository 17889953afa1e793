/*
 * Turns clock times into clock-face figures for the label and into words for the spoken F12 line.
 * ClockText builds on ClockFace, and SpokenClock builds on SpokenDuration.
 */
#include "clocktext.h"

#include <algorithm>

QString ClockFace(qint64 ms) {
    // Negative times are clamped to 0, then truncated to whole seconds: 299999 ms gives 299 s,
    // which shows as "4:59".
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString face = QLatin1Char(':') + two(seconds % 60);
    if (seconds < 3600)
        return QString::number(seconds / 60) + face;
    // From an hour up the minutes are zero-padded: 3723 s gives "1:02:03".
    return QString::number(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + face;
}

QString ClockText(bool limited, qint64 whiteMs, qint64 blackMs) {
    return (limited ? QStringLiteral("Brancas têm %1, pretas têm %2")
                    : QStringLiteral("Brancas usaram %1, pretas usaram %2"))
        .arg(ClockFace(whiteMs), ClockFace(blackMs));
}

QString SpokenClock(bool limited, qint64 ownMs, qint64 opponentMs, const QString &opponentName) {
    // An empty name is spoken as "seu oponente".
    const QString name = opponentName.isEmpty() ? QStringLiteral("seu oponente") : opponentName;
    return (limited ? QStringLiteral("Você tem %1; %2 tem %3")
                    : QStringLiteral("Você usou %1; %2 usou %3"))
        .arg(SpokenDuration(ownMs), name, SpokenDuration(opponentMs));
}
