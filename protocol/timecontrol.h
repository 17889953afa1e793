#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The time each side has for the whole game and what each move adds back. Both zero is a
/// game without a clock, which is also what a peer that sends no time control gets.
struct TimeControl {
    long long baseMs = 0;
    long long incrementMs = 0;

    /// True when the game has a time limit.
    bool Limited() const { return baseMs > 0; }
    bool operator==(const TimeControl &) const = default;
};

/// The bounds of a time control anybody may agree to: a game of at most four hours a side
/// and at most a minute added per move. Anything outside them is refused, not clamped.
namespace TimeControlBounds {
inline constexpr long long LongestBaseMs = 4LL * 60 * 60 * 1000;
inline constexpr long long LongestIncrementMs = 60LL * 1000;
} // namespace TimeControlBounds

/// The wire form of a time control, in whole seconds: "600+5" (ten minutes, five seconds a
/// move), "300+0"; the empty text for a game without a clock. It travels as the invitation's
/// optional field, as the fifth field of a presence line and as the game window's seventh
/// start parameter.
std::string FormatTimeControl(const TimeControl &control);

/// Reads the wire form. The empty text, "0" and "0+0" are a game without a clock; "600" is
/// "600+0". Whole seconds only, no sign, no blanks, within TimeControlBounds, and an
/// increment needs a base: anything else is nothing.
std::optional<TimeControl> ParseTimeControl(std::string_view text);
