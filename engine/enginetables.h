#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace Engine {

// The search engine's fixed tables. Squares run 0 = a8 .. 7 = h8, 8 = a7 .. 63 = h1 (the
// board's Square minus 1); every table below is written from white's side, one rank per line
// from rank 8 down to rank 1, and black reads it through FlipSquare.

/// Piece codes of the engine board, pawn .. king.
inline constexpr int Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5;
/// Colour codes of the engine board.
inline constexpr int White = 0, Black = 1;
/// Marks an empty square, both as its colour and as its piece.
inline constexpr int Empty = 6;

/// The vertical mirror of a square: how black reads the tables below.
constexpr int FlipSquare(int sq) {
    return (7 - sq / 8) * 8 + sq % 8;
}

// clang-format off

/// A 10 x 12 frame round the board: -1 off the board, else the square inside. Stepping by a
/// fixed offset in the frame walks a direction without wrapping round the board's edge.
inline constexpr std::array<std::int8_t, 120> Mailbox = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7, -1,
    -1,  8,  9, 10, 11, 12, 13, 14, 15, -1,
    -1, 16, 17, 18, 19, 20, 21, 22, 23, -1,
    -1, 24, 25, 26, 27, 28, 29, 30, 31, -1,
    -1, 32, 33, 34, 35, 36, 37, 38, 39, -1,
    -1, 40, 41, 42, 43, 44, 45, 46, 47, -1,
    -1, 48, 49, 50, 51, 52, 53, 54, 55, -1,
    -1, 56, 57, 58, 59, 60, 61, 62, 63, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

/// The frame index of each square.
inline constexpr std::array<std::uint8_t, 64> Mailbox64 = {
    21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48,
    51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68,
    71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88,
    91, 92, 93, 94, 95, 96, 97, 98,
};

/// Whether a piece (pawn .. king) keeps going along a direction.
inline constexpr std::array<bool, 6> Slides = {false, false, true, true, true, false};
/// How many directions a piece (pawn .. king) has in Offsets.
inline constexpr std::array<std::uint8_t, 6> OffsetCount = {0, 8, 4, 4, 8, 8};
/// Frame steps of each piece's directions; pawns are generated apart.
inline constexpr std::array<std::array<std::int8_t, 8>, 6> Offsets = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
}};

/// Castling rights kept by a move from or to each square (a king or rook leaving home, or a
/// rook captured at home, drops the matching bits).
inline constexpr std::array<std::uint8_t, 64> CastleMask = {
     7, 15, 15, 15,  3, 15, 15, 11,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14,
};

/// Material of a piece (pawn .. king).
inline constexpr std::array<int, 6> PieceValue = {100, 300, 300, 500, 900, 10000};

inline constexpr std::array<int, 64> PawnTable = {
      0,   0,   0,   0,   0,   0,   0,   0,
      5,  10,  15,  20,  20,  15,  10,   5,
      4,   8,  12,  16,  16,  12,   8,   4,
      3,   6,   9,  12,  12,   9,   6,   3,
      2,   4,   6,   8,   8,   6,   4,   2,
      1,   2,   3,   4,   4,   3,   2,   1,
      0,   0,   0, -20, -20,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
};

/// Knights and bishops.
inline constexpr std::array<int, 64> MinorTable = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -20, -20, -20, -20, -20, -20, -20, -20,
};

/// The king while the other side still has more than 1400 of pieces: stay home, castled.
inline constexpr std::array<int, 64> KingTable = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -10,   0,  10, -20,   0, -20,  10,   0,
};

/// The king in the ending: come to the centre.
inline constexpr std::array<int, 64> KingEndgameTable = {
     -5,  -5,  -5,  -5,  -5,  -5,  -5,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,   5,   5,   5,   5,   0,  -5,
     -5,   0,   5,  10,  10,   5,   0,  -5,
     -5,   0,   5,  10,  10,   5,   0,  -5,
     -5,   0,   5,   5,   5,   5,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,  -5,  -5,  -5,  -5,  -5,  -5,  -5,
};

/// Added to the pawns of a side whose king stands on files f-h: pawns in front of it.
inline constexpr std::array<int, 64> KingsideShield = {
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   5,   5,   5,
      0,   0,   0,   0,   0,  10,  10,  10,
      0,   0,   0,   0,   0,  20,  20,  20,
      0,   0,   0,   0,   0,   0,   0,   0,
};

/// Added to the pawns of a side whose king stands on files a-c.
inline constexpr std::array<int, 64> QueensideShield = {
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      5,   5,   5,   0,   0,   0,   0,   0,
     10,  10,  10,   0,   0,   0,   0,   0,
     20,  20,  20,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
};

// clang-format on

// Square sets as 64-bit masks (bit n = square n), derived from the frame above. They let the
// engine find a piece or an attacker without looking at every square; the answers are the
// same as walking the board.

/// One bit per square of a set.
using SquareSet = std::uint64_t;

constexpr SquareSet SquareBit(int sq) {
    return SquareSet{1} << sq;
}

/// The squares one step away in each direction of a piece (knight or king).
constexpr std::array<SquareSet, 64> StepTargets(int piece) {
    std::array<SquareSet, 64> masks{};
    for (int sq = 0; sq < 64; ++sq)
        for (int d = 0; d < OffsetCount[piece]; ++d)
            if (const int n = Mailbox[Mailbox64[sq] + Offsets[piece][d]]; n != -1)
                masks[sq] |= SquareBit(n);
    return masks;
}

/// Every square along the directions of a sliding piece (bishop or rook) on an empty board.
constexpr std::array<SquareSet, 64> RayTargets(int piece) {
    std::array<SquareSet, 64> masks{};
    for (int sq = 0; sq < 64; ++sq)
        for (int d = 0; d < OffsetCount[piece]; ++d)
            for (int n = Mailbox[Mailbox64[sq] + Offsets[piece][d]]; n != -1;
                 n = Mailbox[Mailbox64[n] + Offsets[piece][d]])
                masks[sq] |= SquareBit(n);
    return masks;
}

/// For each colour and square, where a pawn of that colour attacking the square would stand.
constexpr std::array<std::array<SquareSet, 64>, 2> PawnAttackerSquares() {
    std::array<std::array<SquareSet, 64>, 2> masks{};
    for (int sq = 0; sq < 64; ++sq) {
        // A white pawn attacks up the board, so it stands one rank lower (a larger square).
        for (int offset : {9, 11})
            if (const int n = Mailbox[Mailbox64[sq] + offset]; n != -1)
                masks[White][sq] |= SquareBit(n);
        for (int offset : {-9, -11})
            if (const int n = Mailbox[Mailbox64[sq] + offset]; n != -1)
                masks[Black][sq] |= SquareBit(n);
    }
    return masks;
}

/// For each frame step -11 .. 11 (index step + 11) and square, the squares along that
/// direction from the square, up to the edge of the board.
constexpr std::array<std::array<SquareSet, 64>, 23> DirectionRays() {
    std::array<std::array<SquareSet, 64>, 23> masks{};
    for (int offset = -11; offset <= 11; ++offset)
        for (int sq = 0; sq < 64; ++sq)
            for (int n = Mailbox[Mailbox64[sq] + offset]; n != -1 && offset != 0;
                 n = Mailbox[Mailbox64[n] + offset])
                masks[offset + 11][sq] |= SquareBit(n);
    return masks;
}

inline constexpr std::array<std::array<SquareSet, 64>, 23> Rays = DirectionRays();

/// The first occupied square from sq along a frame step, or -1. A positive step moves to
/// larger squares, so the nearest is the lowest one set; a negative step the highest.
constexpr int FirstOccupied(int sq, int offset, SquareSet occupied) {
    const SquareSet blockers = Rays[offset + 11][sq] & occupied;
    if (!blockers)
        return -1;
    return offset > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}

inline constexpr std::array<SquareSet, 64> KnightTargets = StepTargets(Knight);
inline constexpr std::array<SquareSet, 64> KingTargets = StepTargets(King);
inline constexpr std::array<SquareSet, 64> DiagonalRays = RayTargets(Bishop);
inline constexpr std::array<SquareSet, 64> StraightRays = RayTargets(Rook);
inline constexpr std::array<std::array<SquareSet, 64>, 2> PawnAttackers = PawnAttackerSquares();

} // namespace Engine
