#pragma once

#include <string>
#include <vector>

/// One tactics puzzle: the position before the opponent's last move, that move and the
/// solution after it.
struct Puzzle {
    /// The position before the opponent's last move, in FEN.
    std::string fen;
    /// Coordinate moves ("e2e4", "e7e8q"): the opponent's last move first, then the solver's
    /// moves and the opponent's replies in turn; the last one is the solver's.
    std::vector<std::string> moves;
    /// Theme words from PuzzleThemeNames, in that order.
    std::vector<std::string> themes;
    /// An estimate of the rating of a player who solves it half the time.
    int difficulty = 0;

    bool operator==(const Puzzle &) const = default;
};
