#pragma once

#include "pgngame.h"

#include <optional>
#include <string>

/// The game as PGN text: the Seven Tag Roster (Event, Site, Date, Round, White, Black,
/// Result, taken from the game's tags, "?" or "????.??.??" where it has none) and its other tags,
/// SetUp and FEN for a set-up start, then the moves in Standard Algebraic Notation with check and
/// mate marks, each known thinking time as an "[%emt H:MM:SS.mmm]" comment and each known clock as
/// "[%clk H:MM:SS]" (whole seconds left), lines of at most 79 characters. Returns nothing, with
/// *error set, when a move is illegal where it stands.
std::optional<std::string> FormatPgn(const PgnGame &game, std::string *error);

/// FormatPgn's tag section alone: one tag pair a line, without the blank line after it.
std::string FormatPgnTags(const PgnGame &game);

/// FormatPgn's movetext alone, ended by the result and a line end; nothing, with *error set,
/// when a move is illegal where it stands.
std::optional<std::string> FormatPgnMovetext(const PgnGame &game, std::string *error);

/// A thinking time as "[%emt]" writes it: hours, minutes, seconds and milliseconds.
std::string FormatElapsed(long long millis);

/// A clock's time left as "[%clk]" writes it: hours, minutes and whole seconds.
std::string FormatClock(long long millis);
