#pragma once

#include "chessbrd.h"
#include "san.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A puzzle's moves carried out on the rules board, with every position on the way.
struct PuzzleLine {
    /// positions[0] is the starting position; positions[i] the one after moves[i - 1].
    std::vector<BoardState> positions;
    std::vector<BoardMove> moves;
    /// Whether the last move mates.
    bool endsInMate = false;
};

/// Plays coordinate moves from a FEN position with our rules. Returns nothing, with *error
/// saying in Portuguese which move is wrong and why, when the FEN does not read or a move is
/// not in coordinate form or not legal there.
std::optional<PuzzleLine> PlayPuzzleLine(std::string_view fen,
                                         const std::vector<std::string> &moves, std::string *error);

/// Whether the side to move on the board is checkmated.
bool IsCheckmate(const TChessBrd &board);
