#pragma once

#include <QString>
#include <QtGlobal>

/// The clock line, in words a screen reader reads well. With no time limit (totalTime 0 or
/// less) it gives the time each side has used, "Brancas usaram 0:22, pretas usaram 1:05";
/// with a limit, the time each side has left, "Brancas têm 8:59, pretas têm 10:00", never
/// below zero. The side to move has also used the time since the last move.
QString ClockText(qint64 totalTime, qint64 whiteUsed, qint64 blackUsed, bool whiteToMove,
                  qint64 msSinceLastMove);
