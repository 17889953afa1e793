#include "clocktext.h"

QString ClockText(qint64 totalTime, qint64 whiteUsed, qint64 blackUsed, bool whiteToMove,
                  qint64 msSinceLastMove) {
    qint64 white = (totalTime - whiteUsed) / 1000;
    qint64 black = (totalTime - blackUsed) / 1000;
    (whiteToMove ? white : black) -= msSinceLastMove / 1000;
    return QStringLiteral("Tempo das brancas = %1:%2, tempo das pretas = %3:%4")
        .arg(white / 60)
        .arg(white % 60)
        .arg(black / 60)
        .arg(black % 60);
}
