/*
 * Keeps the chosen warning thresholds in the "avisosrelogio" setting and words each one as a
 * warning and as a menu caption. ClockWarner follows one side's time during a game. Reset must run
 * with the thresholds and the starting time before Check; each Check updates the per-threshold
 * ready flags and returns at most one threshold.
 */
#include "clockwarnings.h"

#include "clocktext.h"

#include <QStringList>
#include <utility>

namespace {

const QString SettingName = QStringLiteral("avisosrelogio");
/// Stored when the player wants no warning at all: an empty value is a setting never made.
const QString NoneChosen = QStringLiteral("nenhum");

} // namespace

QList<int> ClockWarnings::Offered() {
    return {300, 120, 60, 30, 10};
}

QList<int> ClockWarnings::Defaults() {
    return {60, 30, 10};
}

QList<int> ClockWarnings::Read(const SettingsStore &store) {
    const QString text = store.Value(SettingName);
    // Empty means the setting was never made, so the defaults apply; "nenhum" is not empty and
    // matches no number, so it yields an empty list.
    if (text.isEmpty())
        return Defaults();
    const QStringList stored = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> chosen;
    // Walking Offered rather than the stored list keeps the result in offered order, longest
    // first, and drops unknown numbers and repeats.
    for (const int seconds : Offered())
        if (stored.contains(QString::number(seconds)))
            chosen.append(seconds);
    return chosen;
}

void ClockWarnings::Store(SettingsStore &store, const QList<int> &seconds) {
    QStringList texts;
    for (const int each : seconds)
        texts.append(QString::number(each));
    // An empty choice is stored as "nenhum" so that Read does not take it for a setting never
    // made.
    store.SetValue(SettingName, texts.isEmpty() ? NoneChosen : texts.join(QLatin1Char(',')));
}

namespace {

/// The time in words, and whether a verb before it takes the singular ("1 minuto").
std::pair<QString, bool> Amount(int seconds) {
    const QString left = SpokenDuration(seconds * 1000LL);
    // Singular only for a single unit without an " e " part: "1 minuto" is singular, while "30
    // segundos" and "1 minuto e 5 segundos" are plural.
    return {left, left.startsWith(QLatin1String("1 ")) && !left.contains(QLatin1String(" e "))};
}

} // namespace

QString ClockWarnings::Words(int seconds) {
    const auto [left, one] = Amount(seconds);
    return (one ? QStringLiteral("Atenção: resta %1") : QStringLiteral("Atenção: restam %1"))
        .arg(left);
}

QString ClockWarnings::Caption(int seconds) {
    const auto [left, one] = Amount(seconds);
    return (one ? QStringLiteral("Quando faltar %1") : QStringLiteral("Quando faltarem %1"))
        .arg(left);
}

void ClockWarner::Reset(const QList<int> &seconds, qint64 leftMs) {
    m_thresholds.clear();
    for (const int each : seconds)
        m_thresholds.append({each, leftMs > each * 1000LL});
}

int ClockWarner::Check(qint64 leftMs) {
    int passed = 0;
    for (Threshold &threshold : m_thresholds) {
        const qint64 ms = threshold.seconds * 1000LL;
        // With 60, 30 and 10 ready and 25000 ms left, both 60 and 30 fire and 30, the smaller, is
        // returned; 10 stays ready. A fired 30 is re-armed only once the time is above 60000 ms.
        if (threshold.ready && leftMs <= ms) {
            threshold.ready = false;
            if (passed == 0 || threshold.seconds < passed)
                passed = threshold.seconds;
        } else if (!threshold.ready && leftMs > 2 * ms) {
            threshold.ready = true;
        }
    }
    return passed;
}
