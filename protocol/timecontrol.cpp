/*
 * Writes and reads the wire form of a time control, converting between whole seconds on the wire
 * and milliseconds in TimeControl, with each part bounded by TimeControlBounds.
 */
#include "timecontrol.h"

#include "wholenumber.h"

namespace {

constexpr char Plus = '+';
constexpr long long MsPerSecond = 1000;

std::optional<long long> SecondsAsMs(std::string_view digits, long long longestMs) {
    // Bounding the seconds by longestMs / 1000 keeps the product within the bound, for example
    // 14400 s for the four-hour base.
    const auto seconds = ParseWholeNumber(digits, 0, longestMs / MsPerSecond);
    if (!seconds)
        return std::nullopt;
    return *seconds * MsPerSecond;
}

} // namespace

std::string FormatTimeControl(const TimeControl &control) {
    if (!control.Limited())
        return {};
    return std::to_string(control.baseMs / MsPerSecond) + Plus +
           std::to_string(control.incrementMs / MsPerSecond);
}

std::optional<TimeControl> ParseTimeControl(std::string_view text) {
    if (text.empty())
        return TimeControl{};
    const auto plus = text.find(Plus);
    const auto base = SecondsAsMs(text.substr(0, plus), TimeControlBounds::LongestBaseMs);
    if (!base)
        return std::nullopt;
    long long increment = 0;
    if (plus != std::string_view::npos) {
        const auto parsed =
            SecondsAsMs(text.substr(plus + 1), TimeControlBounds::LongestIncrementMs);
        if (!parsed)
            return std::nullopt;
        increment = *parsed;
    }
    // "0+5" is refused, because a zero base means a game without a clock.
    if (*base == 0 && increment != 0)
        return std::nullopt;
    return TimeControl{*base, increment};
}
