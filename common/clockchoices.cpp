/*
 * Reads and writes the player's time control as one text setting, in the wire form that
 * ParseTimeControl and FormatTimeControl share.
 */
#include "clockchoices.h"

namespace {

const QString SettingName = QStringLiteral("relogio");

} // namespace

TimeControl ClockChoices::Read(const SettingsStore &store) {
    // An absent or unparsable value falls back to a default-built TimeControl.
    return ParseTimeControl(store.Value(SettingName).toStdString()).value_or(TimeControl{});
}

void ClockChoices::Store(SettingsStore &store, const TimeControl &control) {
    store.SetValue(SettingName, QString::fromStdString(FormatTimeControl(control)));
}
