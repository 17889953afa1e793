/*
 * Holds the server's rating rules: sorting time controls into three speed classes, the classes'
 * keys and display names, and the provisional mark. It also gives Glicko-2 updates whose deviation
 * grows with the rating periods elapsed. RatingAt passes Glicko2::Rate no games, so only the
 * deviation moves.
 */
#include "ratingrules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RatingRules {

namespace {

// Both arrays are indexed by SpeedClass's value, so their order must follow the enum: Blitz,
// Rapid, Classical.
constexpr std::array<std::string_view, 3> Keys = {"blitz", "rapida", "classica"};
constexpr std::array<std::string_view, 3> Names = {"blitz", "rápida", "clássica"};
constexpr long long IncrementWeight = 40;

double PeriodsBetween(long long fromMs, long long toMs) {
    // Periods are fractional and never negative: 36 hours gives 1.5, and a `toMs` before `fromMs`
    // gives 0.
    return static_cast<double>(std::max(0LL, toMs - fromMs)) / static_cast<double>(PeriodMs);
}

} // namespace

std::string Shown(double rating, double deviation) {
    // For example, 1499.6 with deviation 350 gives "1500?".
    return std::to_string(std::lround(rating)) + (deviation > ProvisionalDeviation ? "?" : "");
}

std::optional<SpeedClass> SpeedClassOf(const TimeControl &control) {
    if (!control.Limited())
        return std::nullopt;
    // For example, 3 minutes + 2 seconds gives 180000 + 40 × 2000 = 260000 ms, under 8 minutes, so
    // blitz. 10 minutes + 5 seconds gives 800000 ms, so rápida.
    const long long estimated = control.baseMs + IncrementWeight * control.incrementMs;
    if (estimated < BlitzBelowMs)
        return SpeedClass::Blitz;
    if (estimated < RapidBelowMs)
        return SpeedClass::Rapid;
    return SpeedClass::Classical;
}

std::string_view Key(SpeedClass speed) {
    return Keys[static_cast<std::size_t>(speed)];
}

std::optional<SpeedClass> SpeedClassOfKey(std::string_view key) {
    for (std::size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key)
            return static_cast<SpeedClass>(i);
    return std::nullopt;
}

std::string_view Name(SpeedClass speed) {
    return Names[static_cast<std::size_t>(speed)];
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
