#pragma once

#include <QString>
#include <QtGlobal>

/// The clock line: each side's remaining time (the allowed time minus the time used, in
/// whole seconds), the side to move losing also the seconds since the last move. With no
/// limit the figures count down from zero as negative numbers, "-1:-5" for -65 seconds.
QString ClockText(qint64 totalTime, qint64 whiteUsed, qint64 blackUsed, bool whiteToMove,
                  qint64 msSinceLastMove);
