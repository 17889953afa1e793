#pragma once

#include "settingsstore.h"
#include "timecontrol.h"

#include <QList>
#include <QString>

/// The player's time control (from TimeControlChoices, named by TimeControlWords): chosen in
/// the game window's "Ferramentas > Relógio" for a game against the computer, and in the
/// centre's list when inviting, kept in the setting "relogio" in its wire
/// form ("600+5").
namespace ClockChoices {
/// The chosen control; a missing or bad setting is no clock.
TimeControl Read(const SettingsStore &store);
/// Keeps the chosen control.
void Store(SettingsStore &store, const TimeControl &control);
} // namespace ClockChoices
