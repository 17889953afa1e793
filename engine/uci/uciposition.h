#pragma once

#include "chessbrd.h"

#include <string>
#include <vector>

/// The UCI "position" command for a position and the positions of the game before it since
/// its last capture or pawn move (oldest first, as TChessBrd::EarlierPositions gives them):
/// the oldest position's FEN and the moves from there, so that the engine knows which
/// positions have been seen and can avoid or seek a repetition. When the moves between
/// them cannot be told (no earlier positions, or ones that do not follow one another by a
/// legal move), the current position's FEN alone.
std::string UciPositionCommand(const BoardState &current, const std::vector<BoardState> &earlier);
