#pragma once

#include <array>
#include <cstdint>

namespace Engine {

// Random numbers for the repetition keys: a position's key is the exclusive or of the
// numbers of its pieces on their squares, of the side to move, of its castling rights and of
// the file of an en passant square a pawn can take on. Fixed at compile time, so keys agree
// between runs.

/// The next number of a SplitMix64 sequence; advances the state.
constexpr std::uint64_t NextRandom(std::uint64_t &state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/// 2 colours x 6 pieces x 64 squares, then black to move, 16 castling sets and 8 files.
inline constexpr int KeyCount = 2 * 6 * 64 + 1 + 16 + 8;

constexpr std::array<std::uint64_t, KeyCount> MakeKeys() {
    std::array<std::uint64_t, KeyCount> keys{};
    std::uint64_t state = 0x6B7A64656C6F6E67ull;
    for (auto &key : keys)
        key = NextRandom(state);
    return keys;
}

inline constexpr std::array<std::uint64_t, KeyCount> Keys = MakeKeys();

constexpr std::uint64_t PieceKey(int color, int piece, int sq) {
    return Keys[(color * 6 + piece) * 64 + sq];
}
constexpr std::uint64_t BlackToMoveKey() {
    return Keys[2 * 6 * 64];
}
constexpr std::uint64_t CastlingKey(int castle) {
    return Keys[2 * 6 * 64 + 1 + (castle & 15)];
}
constexpr std::uint64_t EnPassantFileKey(int file) {
    return Keys[2 * 6 * 64 + 17 + file];
}

} // namespace Engine
