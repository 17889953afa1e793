/*
 * Turns millisecond lengths and time controls into Portuguese words and reads a time control typed
 * by the player, all in whole minutes and seconds. SpokenDuration builds the words,
 * TimeControlWords joins a base and an increment, and ReadTypedTimeControl checks each typed
 * number against TimeControlBounds.
 */
#include "timecontrolwords.h"

#include <QStringList>
#include <algorithm>

namespace {

constexpr long long MsPerSecond = 1000;
constexpr long long SecondsPerMinute = 60;

/// "1 minuto", "5 minutos", "1 segundo", "30 segundos".
QString Count(long long amount, const char *one, const char *many) {
    return QString::number(amount) + QLatin1Char(' ') + QLatin1String(amount == 1 ? one : many);
}

} // namespace

QString SpokenDuration(qint64 ms) {
    // A negative length counts as zero, and the division drops the remaining milliseconds.
    const qint64 seconds = std::max<qint64>(0, ms) / MsPerSecond;
    constexpr qint64 SecondsPerHour = 60 * SecondsPerMinute;
    QStringList parts;
    // For example, 3725000 ms is 3725 s: 1 hora, 125 % 3600 = 125 s gives 2 minutos, and 5
    // segundos is left over, which makes "1 hora, 2 minutos e 5 segundos".
    if (seconds >= SecondsPerHour)
        parts.append(Count(seconds / SecondsPerHour, "hora", "horas"));
    if (seconds % SecondsPerHour >= SecondsPerMinute)
        parts.append(Count(seconds % SecondsPerHour / SecondsPerMinute, "minuto", "minutos"));
    // Seconds are named only when nonzero, or when nothing else was named, so 0 gives "0 segundos"
    // and 3600000 gives just "1 hora".
    if (seconds % SecondsPerMinute > 0 || parts.isEmpty())
        parts.append(Count(seconds % SecondsPerMinute, "segundo", "segundos"));
    const QString last = parts.takeLast();
    // Only the last part is joined with "e"; the earlier ones are separated by commas.
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

QString TimeControlWords(const TimeControl &control) {
    // A control that is not Limited() gets no durations at all.
    if (!control.Limited())
        return QStringLiteral("Sem relógio");
    QString words = SpokenDuration(control.baseMs);
    if (control.incrementMs > 0)
        words += QStringLiteral(" mais ") + SpokenDuration(control.incrementMs) +
                 QStringLiteral(" por jogada");
    return words;
}

std::optional<TimeControl> ReadTypedTimeControl(const QString &text) {
    // A "+" becomes a blank, so "10+5", "10 + 5" and "10  5" all split into ["10", "5"].
    const QStringList parts = text.simplified()
                                  .replace(QLatin1Char('+'), QLatin1Char(' '))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    bool minutesOk = false;
    const long long minutes = parts[0].toLongLong(&minutesOk);
    bool secondsOk = true;
    const long long seconds = parts.size() == 2 ? parts[1].toLongLong(&secondsOk) : 0;
    // Each bound is divided down to whole minutes or seconds before the typed number is compared,
    // so the multiplication below cannot pass the bound. Minutes must be positive, while zero
    // seconds is allowed.
    if (!minutesOk || !secondsOk || minutes <= 0 || seconds < 0 ||
        minutes > TimeControlBounds::LongestBaseMs / (SecondsPerMinute * MsPerSecond) ||
        seconds > TimeControlBounds::LongestIncrementMs / MsPerSecond)
        return std::nullopt;
    return TimeControl{minutes * SecondsPerMinute * MsPerSecond, seconds * MsPerSecond};
}

QList<TimeControl> TimeControlChoices() {
    constexpr long long Minute = SecondsPerMinute * MsPerSecond;
    // The default-constructed control comes first, ahead of the timed ones.
    return {{},
            {5 * Minute, 0},
            {10 * Minute, 5 * MsPerSecond},
            {15 * Minute, 10 * MsPerSecond},
            {30 * Minute, 0}};
}
