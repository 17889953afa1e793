#pragma once

#include "chessbrd.h"
#include "san.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One move of a PGN game and the time its player took, when known.
struct PgnMove {
    BoardMove move;
    std::optional<long long> millis;  ///< thinking time in milliseconds
    std::optional<long long> clockMs; ///< the mover's time left after the move
};

/// One game as PGN holds it: its tags, where it starts, its moves and its result. Texts are
/// UTF-8.
struct PgnGame {
    /// Tag names and values in file order; the writer puts the Seven Tag Roster first.
    std::vector<std::pair<std::string, std::string>> tags;
    /// Set when the game does not start from the initial position (the SetUp and FEN tags).
    std::optional<BoardState> start;
    std::vector<PgnMove> moves;
    std::string result = "*"; ///< "1-0", "0-1", "1/2-1/2" or "*"

    /// The value of a tag, empty when the game has none.
    std::string Tag(const std::string &name) const {
        for (const auto &[tagName, value] : tags)
            if (tagName == name)
                return value;
        return {};
    }
};
