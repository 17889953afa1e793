/*
 * Builds and reads the TAB-separated text of move-log entries, and gathers moves into the lines of
 * the game record.
 */
#include "moverecords.h"

#include "spokenwords.h"
#include "textfields.h"

QString MoveLogText(const std::string &position, Square from, Square to) {
    const QChar tab = QLatin1Char('\t');
    return QString::fromLatin1(position) + tab + QString::number(from) + tab + QString::number(to) +
           tab + SquareName(from) + SquareName(to);
}

QString MoveTextOf(const MoveLogEntry &entry) {
    return GetField(entry.text, QLatin1Char('\t'), 3);
}

QString PositionOf(const MoveLogEntry &entry) {
    return GetField(entry.text, QLatin1Char('\t'), 0);
}

void AddToRecord(QStringList &record, bool whiteMoved, const QString &moveText) {
    // A last line that has a space already holds both moves, so Black opens a new line after the
    // placeholder. A line without one holds only White's move, and Black's move is appended:
    // "E2E4" becomes "E2E4 E7E5".
    if (whiteMoved)
        record.append(moveText);
    else if (record.isEmpty() || record.last().contains(QLatin1Char(' ')))
        record.append(NoWhiteMove + QLatin1Char(' ') + moveText);
    else
        record.last() += QLatin1Char(' ') + moveText;
}
