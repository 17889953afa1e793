#pragma once

#include "settingsstore.h"
#include "timecontrol.h"

#include <QList>
#include <QString>

/// The time controls "Ferramentas > Relógio" offers for a game against the computer, and
/// the one chosen, kept in the setting "relogio" in its wire form ("600+5").
namespace ClockChoices {
/// No clock, 5 minutes, 10 minutes plus 5 s a move, 15 plus 10, 30 minutes.
QList<TimeControl> Offered();
/// How the list names a control: "Sem relógio", "10 minutos mais 5 segundos por jogada".
QString Caption(const TimeControl &control);
/// The chosen control; a missing or bad setting is no clock.
TimeControl Read(const SettingsStore &store);
/// Keeps the chosen control.
void Store(SettingsStore &store, const TimeControl &control);
} // namespace ClockChoices
