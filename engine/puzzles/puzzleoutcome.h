#pragma once

#include "glicko2.h"

#include <optional>

/// The player's puzzle rating after one puzzle of `difficulty`, solved or not: one Glicko-2
/// period in which the puzzle is an opponent rated at its difficulty.
Glicko2::Rating RateAfterPuzzle(const Glicko2::Rating &player, int difficulty, bool solved);

/// What a record keeps for a puzzle's outcome: the outcome and the rating it leads to.
struct KeptOutcome {
    bool solved = false;
    Glicko2::Rating rating;
};

/// What keeping an outcome changes in a record that holds `before` for the puzzle (none when
/// untried) and `rating`. Only a puzzle's first outcome moves the rating: a failed puzzle
/// solved later is marked solved at the same rating (so it is not given again), and anything
/// else tried again is practice, which changes nothing (no value). The window's record and
/// the server's follow this one rule.
std::optional<KeptOutcome> OutcomeToKeep(std::optional<bool> before, bool solved,
                                         const Glicko2::Rating &rating, int difficulty);
