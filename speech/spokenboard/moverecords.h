#pragma once

#include "square.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <string>

/// What an entry of the move log holds.
enum MoveLogTag : int {
    BlackMoveTag = 0,
    WhiteMoveTag = 1,
    HeaderTag = 3, ///< the start date and time, then "0" (player black) or "1" (player white)
};

/// One entry of the move log: a tag and a text. A move's text is four TAB-separated fields:
/// the position after the move, the two squares as numbers 1..64 and the move text "E2E4".
struct MoveLogEntry {
    int tag = HeaderTag;
    QString text;

    bool operator==(const MoveLogEntry &) const = default;
};

/// The move log's text for a move.
QString MoveLogText(const std::string &position, Square from, Square to);

/// The move text ("E2E4") of a move entry: its fourth field.
QString MoveTextOf(const MoveLogEntry &entry);

/// The position part of an entry (its text up to the first TAB).
QString PositionOf(const MoveLogEntry &entry);

/// Placeholder for White's part of a line when Black makes the first move of a record.
inline const QString NoWhiteMove = QStringLiteral("...");

/// Adds a move to the game record, one line per move number: White's move opens a line,
/// Black's completes the last one ("E2E4 E7E5"). Black's move with no White move to complete
/// (an empty record, or a game where Black moves first) opens a line of its own after the
/// placeholder ("... E7E5"), so no move is lost and every line still reads White's move first.
void AddToRecord(QStringList &record, bool whiteMoved, const QString &moveText);
