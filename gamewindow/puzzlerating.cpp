/*
 * Picks the next puzzle and keeps a finished one's outcome through a PuzzleRecord.
 * ChooseNextPuzzle filters by theme, splits untried from failed puzzles and drops solved ones,
 * then sorts the pool by distance from the player's rating and lets the caller's pick choose among
 * the nearest.
 */
#include "puzzlerating.h"

#include <algorithm>
#include <cmath>

std::optional<std::size_t> ChooseNextPuzzle(const std::vector<Puzzle> &puzzles,
                                            const PuzzleRecord &record, const std::string &theme,
                                            const std::function<int(int n)> &pick) {
    std::vector<std::size_t> fresh;
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto &themes = puzzles[i].themes;
        if (!theme.empty() && std::find(themes.begin(), themes.end(), theme) == themes.end())
            continue;
        const std::optional<bool> outcome = record.Outcome(PuzzleId(puzzles[i]));
        if (!outcome)
            fresh.push_back(i);
        else if (!*outcome)
            failed.push_back(i);
    }
    // Failed puzzles are offered only when no untried puzzle carries the theme.
    std::vector<std::size_t> &choices = fresh.empty() ? failed : fresh;
    if (choices.empty())
        return std::nullopt;
    const double rating = record.Rating().rating;
    const auto distance = [&](std::size_t i) { return std::abs(puzzles[i].difficulty - rating); };
    // Stable: equally near puzzles keep the file's order, so a pick is reproducible.
    std::stable_sort(choices.begin(), choices.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    const int count = std::min<int>(Nearest, static_cast<int>(choices.size()));
    // The pick is clamped, so an answer out of range still lands in the pool: with 3 choices, pick
    // returning 7 gives index 2 and returning -1 gives index 0.
    const int chosen = std::clamp(pick(count), 0, count - 1);
    return choices[static_cast<std::size_t>(chosen)];
}

void KeepPuzzleOutcome(PuzzleRecord &record, const Puzzle &puzzle, bool solved) {
    const std::string id = PuzzleId(puzzle);
    if (const auto kept =
            OutcomeToKeep(record.Outcome(id), solved, record.Rating(), puzzle.difficulty))
        record.Keep(id, kept->solved, kept->rating);
}
