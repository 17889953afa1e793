/*
 * Hashes the FEN and each move in order with 32-bit FNV-1a, ending each text with ';' so that the
 * same characters split differently give a different digest.
 */
#include "puzzleid.h"

#include <cstdint>
#include <cstdio>

std::string PuzzleId(const Puzzle &puzzle) {
    // FNV-1a: stable across runs, machines and programs, unlike seeded hashes.
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const std::string &text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
        hash ^= ';';
        hash *= 16777619u;
    };
    add(puzzle.fen);
    for (const std::string &move : puzzle.moves)
        add(move);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
    return digits;
}
