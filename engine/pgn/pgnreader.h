#pragma once

#include "pgngame.h"

#include <QByteArray>
#include <optional>
#include <string>

/// A PGN file larger than this is refused unless its first game ends within it.
constexpr long long MaxPgnFileSize = 4 * 1024 * 1024;

/// Half-moves a game may hold: well beyond the longest game ever played.
constexpr std::size_t MaxPgnPlies = 1000;

/// Reads the first game of a PGN text and checks every move on a board from its start.
/// Comments, variations, NAGs, move numbers and annotation glyphs are skipped; an
/// "[%emt H:MM:SS]" comment after a move gives its thinking time, an "[%clk H:MM:SS]" comment
/// the mover's clock after it. The text may be UTF-8 or
/// Latin-1. Returns nothing, with *error a Portuguese message naming the first bad tag or
/// move, when the text is binary, holds no game, or a tag, comment or move cannot be read.
/// `truncated` says the text is only the beginning of a larger file: then the first game
/// must end before the text does.
std::optional<PgnGame> ParsePgn(const QByteArray &text, std::string *error, bool truncated = false);

/// Reads a PGN file from disk, at most MaxPgnFileSize bytes of it, and parses its first
/// game; nothing, with *error set, when it cannot be read or parsed.
std::optional<PgnGame> ReadPgnFile(const QString &fileName, std::string *error);
