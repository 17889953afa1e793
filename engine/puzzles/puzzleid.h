#pragma once

#include "puzzle.h"

#include <string>

/// A puzzle's lasting name in a player's record: a short digest of its position and moves,
/// so that the record survives puzzles added to or removed from the file. The window, the
/// server and the tools name puzzles by it: eight lower-case hexadecimal digits.
std::string PuzzleId(const Puzzle &puzzle);
