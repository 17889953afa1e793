#include "clocktext.h"

#include <QStringList>
#include <algorithm>

namespace {

/// Whole seconds as minutes and two-digit seconds ("0:22", "12:05").
QString MinutesAndSeconds(qint64 ms) {
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

/// "1 minuto", "3 minutos".
QString Count(qint64 count, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

} // namespace

QString ClockText(bool limited, qint64 whiteMs, qint64 blackMs) {
    return (limited ? QStringLiteral("Brancas têm %1, pretas têm %2")
                    : QStringLiteral("Brancas usaram %1, pretas usaram %2"))
        .arg(MinutesAndSeconds(whiteMs), MinutesAndSeconds(blackMs));
}

QString SpokenDuration(qint64 ms) {
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    QStringList parts;
    if (seconds >= 3600)
        parts.append(Count(seconds / 3600, "hora", "horas"));
    if (seconds % 3600 >= 60)
        parts.append(Count(seconds % 3600 / 60, "minuto", "minutos"));
    if (seconds % 60 > 0 || parts.isEmpty())
        parts.append(Count(seconds % 60, "segundo", "segundos"));
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

QString SpokenClock(bool limited, qint64 ownMs, qint64 opponentMs, const QString &opponentName) {
    const QString name = opponentName.isEmpty() ? QStringLiteral("seu oponente") : opponentName;
    return (limited ? QStringLiteral("Você tem %1; %2 tem %3")
                    : QStringLiteral("Você usou %1; %2 usou %3"))
        .arg(SpokenDuration(ownMs), name, SpokenDuration(opponentMs));
}
