#pragma once

#include "glicko2.h"
#include "puzzle.h"
#include "puzzleid.h"
#include "puzzleoutcome.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Where the player's puzzle rating and record are kept: on this machine, or on the server
/// for a logged-in player. Puzzles are named by PuzzleId.
class PuzzleRecord {
public:
    virtual ~PuzzleRecord() = default;
    /// The player's puzzle rating (a new player's when none is kept).
    virtual Glicko2::Rating Rating() const = 0;
    /// The outcome of a puzzle already tried: true solved, false failed; none when untried.
    virtual std::optional<bool> Outcome(const std::string &puzzleId) const = 0;
    /// Keeps a puzzle's outcome and the rating it led to.
    virtual void Keep(const std::string &puzzleId, bool solved, const Glicko2::Rating &rating) = 0;
};

/// The puzzle to give next: one of the puzzles carrying `theme` (any puzzle when the theme
/// is empty) that the record has not seen, those nearest the rating in difficulty first;
/// `pick(n)` chooses among the `Nearest` nearest (a number below n). When every such puzzle
/// was tried, the failed ones come back. Nothing when no puzzle carries the theme or all
/// were solved.
std::optional<std::size_t> ChooseNextPuzzle(const std::vector<Puzzle> &puzzles,
                                            const PuzzleRecord &record, const std::string &theme,
                                            const std::function<int(int n)> &pick);

/// How many of the nearest puzzles the next one is drawn from, so that the same rating does
/// not always give the same puzzle.
inline constexpr int Nearest = 5;

/// Keeps a finished puzzle's outcome in the record with the rating it gives, by OutcomeToKeep's
/// rule: only a puzzle's first outcome moves the rating.
void KeepPuzzleOutcome(PuzzleRecord &record, const Puzzle &puzzle, bool solved);
