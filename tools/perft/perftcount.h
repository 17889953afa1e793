#pragma once

#include "chessbrd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// Counts the leaves of the legal-move tree to a depth, walking it with the board's own
/// IsLegalMove and PerformMove. A pawn reaching the last rank counts once per promotion piece.
std::uint64_t PerftCount(TChessBrd &board, int depth);

/// The same count split by root move, each named in from-to form ("e2e4", "e7e8q").
std::vector<std::pair<std::string, std::uint64_t>> PerftDivide(TChessBrd &board, int depth);
