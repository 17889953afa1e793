#pragma once

#include "chessbrd.h"

#include <optional>
#include <string>
#include <string_view>

/// A move as the board carries it out: its two squares and, for a pawn reaching the last
/// rank, the piece it becomes ('q', 'r', 'b' or 'n'; 0 otherwise).
struct BoardMove {
    Square from = None;
    Square to = None;
    char promotion = 0;

    bool operator==(const BoardMove &) const = default;
};

/// The move in Standard Algebraic Notation for the side to move on this board ("Nbd2",
/// "exd6", "e8=Q", "O-O-O"), without the check mark: that needs the position after it.
/// The move must be legal on the board.
std::string FormatSan(const TChessBrd &board, const BoardMove &move);

/// "+" when the side to move is in check on this board, "#" when it is also mated, else "".
std::string CheckMark(const TChessBrd &board);

/// Reads a move in Standard Algebraic Notation for the side to move: check and mate marks
/// and annotation glyphs ("!", "?") may follow, castling may be written with zeros, and a
/// promotion without a piece becomes a queen. Returns nothing, with *error saying why in
/// Portuguese, when the text is no move, no legal move, or fits more than one.
std::optional<BoardMove> ParseSan(const TChessBrd &board, std::string_view text,
                                  std::string *error);

/// Reads a move in the coordinate form engines use: its two squares and, after a pawn's
/// move to the last rank, the piece's letter ("e2e4", "e7e8q"). Nothing for any other text.
std::optional<BoardMove> ParseCoordinateMove(std::string_view text);

/// Writes a move in that coordinate form ("e2e4", "e7e8q").
std::string FormatCoordinateMove(const BoardMove &move);

/// Carries the move out on the board with its promotion piece; false when it is illegal.
bool PlayBoardMove(TChessBrd &board, const BoardMove &move);
