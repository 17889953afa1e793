#pragma once

#include "timecontrolwords.h"

#include <QString>
#include <QtGlobal>

/// The clock line for the label, in figures. With a time limit it gives the time each side
/// has left, "Brancas têm 8:59, pretas têm 10:00"; without one, the time each side has used,
/// "Brancas usaram 0:22, pretas usaram 1:05". The figures are never negative.
QString ClockText(bool limited, qint64 whiteMs, qint64 blackMs);

/// The clock in words for F12, the player's side first: "Você tem 4 minutos e 12 segundos;
/// Bia tem 3 minutos", or without a limit "Você usou 22 segundos; Bia usou 1 minuto e 5
/// segundos".
QString SpokenClock(bool limited, qint64 ownMs, qint64 opponentMs, const QString &opponentName);
