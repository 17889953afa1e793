#pragma once

#include "timecontrolwords.h"

#include <QString>
#include <QtGlobal>

/// A clock's figure as a clock face shows it: "4:59", "0:07", from an hour "1:02:03". Whole
/// seconds rounded down, so that the face never shows time the player does not have; never
/// negative.
QString ClockFace(qint64 ms);

/// The clock line for the label, in figures. With a time limit it gives the time each side
/// has left, "Brancas têm 8:59, pretas têm 10:00"; without one, the time each side has used,
/// "Brancas usaram 0:22, pretas usaram 1:05". The figures are never negative.
QString ClockText(bool limited, qint64 whiteMs, qint64 blackMs);

/// The clock in words for F12, the player's side first: "Você tem 4 minutos e 12 segundos;
/// Bia tem 3 minutos", or without a limit "Você usou 22 segundos; Bia usou 1 minuto e 5
/// segundos".
QString SpokenClock(bool limited, qint64 ownMs, qint64 opponentMs, const QString &opponentName);
