#pragma once

#include <cstdint>

// One rank per line, so the table reads like the board.
// clang-format off
/// The 64 squares, rank 8 to rank 1 and file a to h inside a rank; None is off the board.
enum Square : std::uint8_t {
    None = 0,
    A8 = 1, B8 = 2, C8 = 3, D8 = 4, E8 = 5, F8 = 6, G8 = 7, H8 = 8,
    A7 = 9, B7 = 10, C7 = 11, D7 = 12, E7 = 13, F7 = 14, G7 = 15, H7 = 16,
    A6 = 17, B6 = 18, C6 = 19, D6 = 20, E6 = 21, F6 = 22, G6 = 23, H6 = 24,
    A5 = 25, B5 = 26, C5 = 27, D5 = 28, E5 = 29, F5 = 30, G5 = 31, H5 = 32,
    A4 = 33, B4 = 34, C4 = 35, D4 = 36, E4 = 37, F4 = 38, G4 = 39, H4 = 40,
    A3 = 41, B3 = 42, C3 = 43, D3 = 44, E3 = 45, F3 = 46, G3 = 47, H3 = 48,
    A2 = 49, B2 = 50, C2 = 51, D2 = 52, E2 = 53, F2 = 54, G2 = 55, H2 = 56,
    A1 = 57, B1 = 58, C1 = 59, D1 = 60, E1 = 61, F1 = 62, G1 = 63, H1 = 64,
};
// clang-format on

/// File 1 (a) .. 8 (h) of a square 1..64.
constexpr int SquareFile(int sq) {
    return ((sq - 1) % 8) + 1;
}

/// Rank 1..8 of a square 1..64 (A8 has rank 8).
constexpr int SquareRank(int sq) {
    return 8 - ((sq - 1) / 8);
}

/// The square at a file and rank, or None when either lies outside 1..8.
constexpr Square SquareAt(int file, int rank) {
    if (file < 1 || file > 8 || rank < 1 || rank > 8)
        return None;
    return static_cast<Square>((8 - rank) * 8 + file);
}

/// A8 and H1 are light, A1 and H8 dark.
constexpr bool IsLightSquare(int sq) {
    return (sq - 1) % 2 == ((sq - 1) / 8) % 2;
}

/// True for 1..64.
constexpr bool IsOnBoard(int sq) {
    return sq >= 1 && sq <= 64;
}
