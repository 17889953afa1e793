#pragma once

#include <string_view>

/// The reasons the server gives, in the refusal header of a 409, for a relay line it did not
/// store. The reason says what is refused: a reason that starts with `GameClosedPrefix`
/// means the game takes no more lines from anyone; any other reason refuses that one line,
/// and the writer goes on with its next.
namespace RelayRefusal {
/// The start of a reason whose game takes no more lines (over, interrupted, out of time).
inline constexpr std::string_view GameClosedPrefix = "game closed: ";
/// The start of a reason that refuses only the line it answers.
inline constexpr std::string_view LinePrefix = "line refused: ";

/// Whether a 409's reason closes the game. A 409 without a reason comes from a server that
/// gave none, which used 409 only for a game that takes no more lines.
bool ClosesGame(std::string_view reason);
} // namespace RelayRefusal
