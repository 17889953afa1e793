#pragma once

#include "timecontrol.h"

#include <QList>
#include <QString>

#include <optional>

/// A length of time in words: "4 minutos e 12 segundos", "1 hora e 5 minutos", "0 segundos".
/// Whole seconds, rounded down; a negative length is "0 segundos".
QString SpokenDuration(qint64 ms);

/// A time control in the words a player hears and reads: "Sem relógio", "5 minutos",
/// "1 minuto e 30 segundos", "10 minutos mais 5 segundos por jogada".
QString TimeControlWords(const TimeControl &control);

/// The time controls a player picks from, the most usual first: none, 5 minutes, 10 minutes
/// plus 5 seconds a move, 15 minutes plus 10 seconds a move, 30 minutes.
QList<TimeControl> TimeControlChoices();

/// A time control as a player types it: the minutes for each side, then optionally the
/// seconds added per move, separated by a blank or "+" ("10", "10 5", "10+5"). Nothing for
/// anything else, or for a control outside TimeControlBounds.
std::optional<TimeControl> ReadTypedTimeControl(const QString &text);
