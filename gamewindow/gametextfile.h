#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// A game as the game window writes it: a heading, one line per full move with the
/// thinking times, and the final position. Lines end in CR LF; the text is Latin-1.
struct GameText {
    bool playerBlack = false;
    QString opponentName;
    QStringList recordLines; ///< "E2E4 E7E5", one per full move
    QList<qint64> moveTimes; ///< one per half-move, in milliseconds
    QString position;        ///< the 64 board bytes
};

/// The file's bytes.
QByteArray FormatGameText(const GameText &game);

/// Reads a file written by FormatGameText. Returns nothing, with *error set, when the bytes
/// are not such a file (no heading, a position line that is not 64 board letters, ...).
std::optional<GameText> ParseGameText(const QByteArray &bytes, QString *error);
