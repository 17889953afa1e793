#pragma once

#include "square.h"

#include <QString>
#include <optional>

/// The two squares of a move typed as text.
struct MoveSquares {
    Square from = None;
    Square to = None;
};

/// Reads a move text such as "E2E4": every character of code 32 or less is dropped, case
/// does not matter, and what remains must be exactly a file letter A..H, a rank digit 1..8,
/// a file letter and a rank digit. Anything else gives nothing.
std::optional<MoveSquares> ParseMoveText(const QString &text);

/// Reads a square text of exactly two characters, a file letter A..H in either case and a
/// rank digit 1..8 ("d5"); None for anything else.
Square ParseSquareText(const QString &text);
