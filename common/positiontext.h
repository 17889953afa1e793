#pragma once

#include <string_view>

/// True for a piece letter of "PNBRQKpnbrqk" or a blank: what a square of a position text
/// may hold.
constexpr bool IsPositionLetter(char c) {
    return std::string_view(" PNBRQKpnbrqk").find(c) != std::string_view::npos;
}

/// True for a 64-character position text (A8 first) made of piece letters and blanks.
constexpr bool IsPositionText(std::string_view text) {
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!IsPositionLetter(c))
            return false;
    return true;
}
