#include "squarealphabet.h"

#include <cctype>

namespace {

/// "x" stands before "w" in both cases, as the game window expects.
constexpr std::string_view SquareAlphabet =
    "0123456789abcdefghijklmnopqrstuvxwyzABCDEFGHIJKLMNOPQRSTUVXWYZ\\.)(";

/// The square number 1..64 of a file letter and rank digit, or 0.
int SquareNumber(char file, char rank) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(file)));
    if (upper < 'A' || upper > 'H' || rank < '1' || rank > '8')
        return 0;
    return ('8' - rank) * 8 + (upper - 'A') + 1;
}

} // namespace

std::optional<std::string> MoveToSquarePair(std::string_view move) {
    if (move.size() != 4)
        return std::nullopt;
    const int from = SquareNumber(move[0], move[1]);
    const int to = SquareNumber(move[2], move[3]);
    if (from == 0 || to == 0)
        return std::nullopt;
    return std::string{SquareAlphabet[from - 1], SquareAlphabet[to - 1]};
}
