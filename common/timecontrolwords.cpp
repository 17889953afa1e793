#include "timecontrolwords.h"

namespace {

constexpr long long MsPerSecond = 1000;
constexpr long long SecondsPerMinute = 60;

/// "1 minuto", "5 minutos", "1 segundo", "30 segundos".
QString Count(long long amount, const char *one, const char *many) {
    return QString::number(amount) + QLatin1Char(' ') + QLatin1String(amount == 1 ? one : many);
}

/// A length of time in minutes and seconds: "10 minutos", "45 segundos", "1 minuto e 30
/// segundos".
QString Duration(long long ms) {
    const long long seconds = ms / MsPerSecond;
    const long long minutes = seconds / SecondsPerMinute;
    const long long rest = seconds % SecondsPerMinute;
    const QString minuteWords = Count(minutes, "minuto", "minutos");
    const QString secondWords = Count(rest, "segundo", "segundos");
    if (minutes == 0)
        return secondWords;
    if (rest == 0)
        return minuteWords;
    return minuteWords + QStringLiteral(" e ") + secondWords;
}

} // namespace

QString TimeControlWords(const TimeControl &control) {
    if (!control.Limited())
        return QStringLiteral("Sem relógio");
    QString words = Duration(control.baseMs);
    if (control.incrementMs > 0)
        words += QStringLiteral(" mais ") + Duration(control.incrementMs) +
                 QStringLiteral(" por jogada");
    return words;
}

std::optional<TimeControl> ReadTypedTimeControl(const QString &text) {
    const QStringList parts = text.simplified()
                                  .replace(QLatin1Char('+'), QLatin1Char(' '))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    bool minutesOk = false;
    const long long minutes = parts[0].toLongLong(&minutesOk);
    bool secondsOk = true;
    const long long seconds = parts.size() == 2 ? parts[1].toLongLong(&secondsOk) : 0;
    if (!minutesOk || !secondsOk || minutes <= 0 || seconds < 0 ||
        minutes > TimeControlBounds::LongestBaseMs / (SecondsPerMinute * MsPerSecond) ||
        seconds > TimeControlBounds::LongestIncrementMs / MsPerSecond)
        return std::nullopt;
    return TimeControl{minutes * SecondsPerMinute * MsPerSecond, seconds * MsPerSecond};
}

QList<TimeControl> TimeControlChoices() {
    constexpr long long Minute = SecondsPerMinute * MsPerSecond;
    return {{},
            {5 * Minute, 0},
            {10 * Minute, 5 * MsPerSecond},
            {15 * Minute, 10 * MsPerSecond},
            {30 * Minute, 0}};
}
