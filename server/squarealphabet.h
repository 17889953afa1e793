#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The two characters by which the game pages name a move's squares: the from-square's
/// and the to-square's letters of the 66-character square alphabet the game window reads
/// (square 1 is A8, 2 is B8, .. 64 is H1). Nothing when the text is not a four-character
/// move such as "E2E4".
std::optional<std::string> MoveToSquarePair(std::string_view move);
