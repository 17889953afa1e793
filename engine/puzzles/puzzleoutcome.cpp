#include "puzzleoutcome.h"

Glicko2::Rating RateAfterPuzzle(const Glicko2::Rating &player, int difficulty, bool solved) {
    // A puzzle's difficulty is an estimate: it counts as a fairly well known opponent.
    const Glicko2::Game game{{static_cast<double>(difficulty), 80, 0.06}, solved ? 1.0 : 0.0};
    return Glicko2::Rate(player, std::span(&game, 1), 0.5);
}

std::optional<KeptOutcome> OutcomeToKeep(std::optional<bool> before, bool solved,
                                         const Glicko2::Rating &rating, int difficulty) {
    if (!before)
        return KeptOutcome{solved, RateAfterPuzzle(rating, difficulty, solved)};
    if (!*before && solved)
        return KeptOutcome{true, rating};
    return std::nullopt;
}
