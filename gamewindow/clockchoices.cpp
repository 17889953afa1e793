/*
 * Lists the clock choices the menu offers, names each one for the list, and reads and writes the
 * chosen one as text in the "relogio" setting through ParseTimeControl and FormatTimeControl. All
 * durations are in milliseconds.
 */
#include "clockchoices.h"

#include "clocktext.h"

namespace {

const QString SettingName = QStringLiteral("relogio");
constexpr long long Minute = 60 * 1000;
constexpr long long Second = 1000;

} // namespace

QList<TimeControl> ClockChoices::Offered() {
    // The first entry, a default TimeControl, is the no-clock choice; Caption recognises it
    // through Limited().
    return {{},
            {5 * Minute, 0},
            {10 * Minute, 5 * Second},
            {15 * Minute, 10 * Second},
            {30 * Minute, 0}};
}

QString ClockChoices::Caption(const TimeControl &control) {
    if (!control.Limited())
        return QStringLiteral("Sem relógio");
    QString caption = SpokenDuration(control.baseMs);
    if (control.incrementMs > 0)
        caption += QStringLiteral(" mais %1 por jogada").arg(SpokenDuration(control.incrementMs));
    return caption;
}

TimeControl ClockChoices::Read(const SettingsStore &store) {
    // Text that does not parse, including an empty setting, gives the default TimeControl, which
    // is no clock.
    return ParseTimeControl(store.Value(SettingName).toStdString()).value_or(TimeControl{});
}

void ClockChoices::Store(SettingsStore &store, const TimeControl &control) {
    store.SetValue(SettingName, QString::fromStdString(FormatTimeControl(control)));
}
