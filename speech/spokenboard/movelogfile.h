#pragma once

#include "moverecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The binary game file ("*.xad"): the move log as a list of records, integers 4 bytes
// little-endian: the record count, then per record its tag, a presence byte (0 = empty text)
// and, when present, the text's length and its bytes (Latin-1).

/// A game file is never this large; anything bigger is refused before it is read.
constexpr qint64 MaxMoveLogFileSize = 1024 * 1024;

/// Reads the bytes of a game file. A file that is empty, truncated, holds no record, or
/// claims a count or a length larger than its bytes gives nothing, with *error set to a
/// message for the player.
std::optional<QList<MoveLogEntry>> ParseMoveLogFile(const QByteArray &bytes, QString *error);

/// The bytes of a game file holding these entries.
QByteArray FormatMoveLogFile(const QList<MoveLogEntry> &entries);

/// Reads and parses a game file from disk; nothing, with *error set, when it cannot be read
/// or is not a game file.
std::optional<QList<MoveLogEntry>> ReadMoveLogFile(const QString &fileName, QString *error);
