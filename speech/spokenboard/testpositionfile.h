#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

// The quick position file of Ctrl+S and Ctrl+L: "chess.txt" in the user's home folder, one
// line holding the 64-character position text.

/// Where the quick position file lives: "chess.txt" in the user's home folder.
QString TestPositionPath();

/// The file's bytes for a position text.
QByteArray FormatTestPosition(const std::string &position);

/// Reads the first line of the file (LF or CR LF). It must hold at most 64 characters, each a
/// piece letter of "PNBRQKpnbrqk" or a blank (missing squares at the end are empty), or the
/// word "init" or "newgame" in any case for the start position. Gives the 64-character
/// position, or nothing with *error set to a message for the player.
std::optional<std::string> ParseTestPosition(const QByteArray &bytes, QString *error);

/// Reads the quick position file at a path; nothing, with *error set, when it cannot be read
/// or holds no position.
std::optional<std::string> ReadTestPosition(const QString &fileName, QString *error);
