#include "ratingrules.h"

#include <algorithm>
#include <cmath>

namespace RatingRules {

namespace {

double PeriodsBetween(long long fromMs, long long toMs) {
    return static_cast<double>(std::max(0LL, toMs - fromMs)) / static_cast<double>(PeriodMs);
}

} // namespace

std::string Shown(const Glicko2::Rating &rating) {
    return std::to_string(std::lround(rating.rating)) + (Provisional(rating) ? "?" : "");
}

Glicko2::Rating RatingAt(const Glicko2::Rating &stored, long long lastMs, long long nowMs) {
    return Glicko2::Rate(stored, {}, Tau, PeriodsBetween(lastMs, nowMs));
}

Pair AfterGame(const Glicko2::Rating &white, long long whiteLastMs, const Glicko2::Rating &black,
               long long blackLastMs, double score, long long nowMs) {
    // Each side is rated against the other as the other stood before the game, and its own
    // deviation grows over the periods since its last update, as in the rating's step 6.
    const Glicko2::Game forWhite{RatingAt(black, blackLastMs, nowMs), score};
    const Glicko2::Game forBlack{RatingAt(white, whiteLastMs, nowMs), 1 - score};
    return Pair{Glicko2::Rate(white, {&forWhite, 1}, Tau, PeriodsBetween(whiteLastMs, nowMs)),
                Glicko2::Rate(black, {&forBlack, 1}, Tau, PeriodsBetween(blackLastMs, nowMs))};
}

} // namespace RatingRules
