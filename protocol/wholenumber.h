#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// A decimal whole number made only of digits (no sign, no blanks) and lying between
/// minimum and maximum; nothing otherwise. User codes, game numbers, line positions and
/// used times arrive this way.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t minimum,
                                             std::int64_t maximum);

/// The largest user code or game number: the programs keep them as 32-bit signed numbers.
inline constexpr std::int64_t MaximumCode = 2147483647;

/// A positive user code or game number, as the programs write them.
inline std::optional<int> ParseCode(std::string_view text) {
    const auto number = ParseWholeNumber(text, 1, MaximumCode);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}
