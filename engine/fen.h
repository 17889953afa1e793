#pragma once

#include "chessbrd.h"

#include <optional>
#include <string>
#include <string_view>

/// Reads a FEN text (placement, side to move, castling, en passant, and optionally the
/// half-move clock and move number). On failure returns nothing and puts into *error a
/// message naming what is wrong.
std::optional<BoardState> ParseFen(std::string_view fen, std::string *error);

/// Writes the state as FEN.
std::string FormatFen(const BoardState &state);

/// Sets the board to a FEN position that starts a record of its own (the history is
/// emptied). A malformed text leaves the board unchanged and returns false with *error set.
bool LoadFen(TChessBrd &board, std::string_view fen, std::string *error);
