/*
 * Maps a time control to a speed class by its estimated duration, and converts between classes and
 * their key and display strings. Both lookups index parallel arrays by the enum's position, so the
 * arrays must stay in enum order.
 */
#include "speedclass.h"

namespace SpeedClassing {

namespace {

constexpr std::array<std::string_view, 3> Keys = {"blitz", "rapida", "classica"};
constexpr std::array<std::string_view, 3> Names = {"blitz", "rápida", "clássica"};
constexpr long long IncrementWeight = 40;

} // namespace

std::optional<SpeedClass> SpeedClassOf(const TimeControl &control) {
    if (!control.Limited())
        return std::nullopt;
    // Example: 3+2 gives 180000 + 40 × 2000 = 260000 ms, which is under 480000, so the game is
    // blitz.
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

} // namespace SpeedClassing
