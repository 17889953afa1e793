/*
 * Converts between board squares 1..64 and the single characters of SquareAlphabet, and between
 * square names such as "E2" and square numbers. It also packs a 64-character position into
 * per-piece square lists. Moves travel as two alphabet characters, which EncodeSquarePair writes
 * and DecodeSquarePair reads back as numbers, and MoveTextOf turns the numbers back into readable
 * text.
 */
#include "squarealphabet.h"

#include <cctype>

namespace {

/// The square 1..64 of a file letter (either case) and a rank digit, or 0.
int SquareOfName(char file, char rank) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(file)));
    if (upper < 'A' || upper > 'H' || rank < '1' || rank > '8')
        return 0;
    // Rank 8 is row 0, so "E2" gives (8 - 2) × 8 + 4 + 1 = 53.
    return ('8' - rank) * 8 + (upper - 'A') + 1;
}

/// "E2" for square 53.
std::string NameOfSquare(int square) {
    // Square 53 gives column 52 % 8 = 4, which is 'E', and rank '8' - 52 / 8, which is '2'.
    return {static_cast<char>('A' + (square - 1) % 8), static_cast<char>('8' - (square - 1) / 8)};
}

bool OnBoard(int square) {
    return square >= 1 && square <= 64;
}

} // namespace

char SquareLetter(int square) {
    return OnBoard(square) ? SquareAlphabet[square - 1] : ' ';
}

int SquareOfLetter(char letter) {
    const std::size_t at = SquareAlphabet.find(letter);
    // The alphabet's last two characters sit at positions 64 and 65 and are refused here.
    return at != std::string_view::npos && at < 64 ? static_cast<int>(at) + 1 : 0;
}

std::string EncodePosition(std::string_view position) {
    constexpr std::string_view pieceOrder = "rnbqkpPRNBQK";
    std::string encoded;
    for (const char piece : pieceOrder) {
        // Characters past the 64th are ignored, and a piece with no squares still leaves its '#',
        // so the text always holds 12 of them.
        for (std::size_t i = 0; i < position.size() && i < 64; ++i)
            if (position[i] == piece)
                encoded += SquareLetter(static_cast<int>(i) + 1);
        encoded += '#';
    }
    return encoded;
}

bool IsEncodedPosition(std::string_view text) {
    // 64 squares and 12 "#" at most, with some room to spare.
    constexpr std::size_t longest = 100;
    return text.size() <= longest &&
           text.find_first_not_of(std::string(SquareAlphabet) + "#") == std::string_view::npos;
}

SquarePair DecodeSquarePair(std::string_view text) {
    if (text.size() < 2)
        return {};
    return {SquareOfLetter(text[0]), SquareOfLetter(text[1])};
}

std::string EncodeSquarePair(std::string_view move) {
    if (move.size() != 4)
        return {};
    const int from = SquareOfName(move[0], move[1]);
    const int to = SquareOfName(move[2], move[3]);
    if (from == 0 || to == 0)
        return {};
    return {SquareLetter(from), SquareLetter(to)};
}

std::string MoveTextOf(int from, int to) {
    if (!OnBoard(from) || !OnBoard(to))
        return {};
    return NameOfSquare(from) + NameOfSquare(to);
}
