/*
 * Converts between FEN text and BoardState in both directions and loads a parsed position onto a
 * TChessBrd. ParseFen splits the text on blanks and passes each field to its own parser. Each
 * parser reports through Fail, so the first problem found becomes the only message in *error and
 * parsing stops there. FormatFen writes the same fields back with the same KQkq bit order and the
 * same square indexing that the placement parser uses.
 */
#include "fen.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// Runs of spaces and tabs count as one separator, and leading or trailing blanks are ignored, so
// no field is ever empty.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
            ++pos;
        if (pos > start)
            fields.push_back(text.substr(start, pos - start));
    }
    return fields;
}

// Returns false so callers can write return Fail(...); the message is dropped when error is null.
bool Fail(std::string *error, const std::string &message) {
    if (error)
        *error = "FEN inválida: " + message;
    return false;
}

// Fills position with 64 characters from a8 to h1, rank 8 first, with a space for each empty
// square. Digits expand into that many spaces, so "3p4" adds three spaces, 'p' and four spaces.
bool ParsePlacement(std::string_view text, std::string &position, std::string *error) {
    position.clear();
    int rank = 8, fileCount = 0;
    for (char c : text) {
        if (c == '/') {
            if (fileCount != 8)
                return Fail(error, "a fileira " + std::to_string(rank) + " não tem 8 casas");
            // An eighth slash would take the rank below 1.
            if (--rank < 1)
                return Fail(error, "há mais de 8 fileiras");
            fileCount = 0;
        } else if (c >= '1' && c <= '8') {
            fileCount += c - '0';
            position.append(c - '0', ' ');
        } else if (c != '\0' && std::strchr("PNBRQKpnbrqk", c)) {
            ++fileCount;
            position.push_back(c);
        } else {
            return Fail(error, std::string("caractere \"") + c + "\" na disposição das peças");
        }
        // This is checked after every character, so "5p3" fails at the '3' (count 9) rather than
        // at the next slash.
        if (fileCount > 8)
            return Fail(error, "a fileira " + std::to_string(rank) + " tem mais de 8 casas");
    }
    // The last rank has no slash after it, so its width and the count of eight ranks can only be
    // checked here.
    if (rank != 1 || fileCount != 8)
        return Fail(error, "a disposição das peças não tem 8 fileiras de 8 casas");
    return true;
}

// Each letter sets the bit at its index in "KQkq" (K = 1, Q = 2, k = 4, q = 8), so "KQq" gives 11.
// The letters may come in any order, but a repeated letter is refused.
bool ParseCastling(std::string_view text, CastleSet &castling, std::string *error) {
    castling = 0;
    if (text == "-")
        return true;
    for (char c : text) {
        const char *letters = "KQkq";
        const char *found = c != '\0' ? std::strchr(letters, c) : nullptr;
        if (!found)
            return Fail(error, "roque \"" + std::string(text) + "\"");
        const CastleSet bit = static_cast<CastleSet>(1u << (found - letters));
        if (castling & bit)
            return Fail(error, "roque \"" + std::string(text) + "\" repete uma letra");
        castling |= bit;
    }
    return true;
}

bool ParseEnPassant(std::string_view text, Square &square, std::string *error) {
    square = None;
    if (text == "-")
        return true;
    // Only ranks 3 and 6 are accepted. "e3" is stored as SquareAt(5, 3).
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || (text[1] != '3' && text[1] != '6'))
        return Fail(error, "casa de en passant \"" + std::string(text) + "\"");
    square = SquareAt(text[0] - 'a' + 1, text[1] - '0');
    return true;
}

// The whole text must be one decimal number: the end check refuses trailing characters such as
// "12a". A value out of the int range fails with an error code. "-1" parses but is refused by the
// minimum, and the ceiling is 99999.
bool ParseCount(std::string_view text, int minimum, int &value, const char *what,
                std::string *error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < minimum || value > 99999)
        return Fail(error, std::string(what) + " \"" + std::string(text) + "\"");
    return true;
}

} // namespace

std::optional<BoardState> ParseFen(std::string_view fen, std::string *error) {
    const auto fields = SplitFields(fen);
    if (fields.size() < 4 || fields.size() > 6) {
        Fail(error, "esperava de 4 a 6 campos, há " + std::to_string(fields.size()));
        return std::nullopt;
    }
    BoardState state;
    if (!ParsePlacement(fields[0], state.position, error))
        return std::nullopt;
    if (fields[1] != "w" && fields[1] != "b") {
        Fail(error, "lado a jogar \"" + std::string(fields[1]) + "\" (use w ou b)");
        return std::nullopt;
    }
    state.whiteToMove = fields[1] == "w";
    if (!ParseCastling(fields[2], state.castling, error) ||
        !ParseEnPassant(fields[3], state.enPassant, error))
        return std::nullopt;
    // The half-move clock is optional; when it is absent, halfMoveClock keeps BoardState's own
    // value.
    if (fields.size() >= 5 &&
        !ParseCount(fields[4], 0, state.halfMoveClock, "contagem de meios-lances", error))
        return std::nullopt;
    // Without a sixth field the move number is 1; when the field is given it must be at least 1.
    state.currentMove = 1;
    if (fields.size() == 6 &&
        !ParseCount(fields[5], 1, state.currentMove, "número do lance", error))
        return std::nullopt;
    return state;
}

// Walks rank 8 down to 1 and file a to h. It counts empty squares and writes each run as one digit
// before the next piece or at the rank's end, so a rank with only a black pawn on e gives "4p3".
std::string FormatFen(const BoardState &state) {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const std::size_t index = SquareAt(file, rank) - 1;
            // A position shorter than 64 characters is written as if the missing squares were
            // empty.
            const char c = index < state.position.size() ? state.position[index] : ' ';
            if (c == ' ') {
                ++empty;
                continue;
            }
            if (empty)
                fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty)
            fen += static_cast<char>('0' + empty);
        if (rank > 1)
            fen += '/';
    }
    fen += state.whiteToMove ? " w " : " b ";
    std::string castling;
    // Bit n prints the nth letter of "KQkq", matching ParseCastling, so 11 prints "KQq".
    for (int bit = 0; bit < 4; ++bit)
        if (state.castling & (1u << bit))
            castling += "KQkq"[bit];
    fen += castling.empty() ? "-" : castling;
    fen += ' ';
    if (state.enPassant == None) {
        fen += '-';
    } else {
        fen += static_cast<char>('a' + SquareFile(state.enPassant) - 1);
        fen += static_cast<char>('0' + SquareRank(state.enPassant));
    }
    fen += ' ' + std::to_string(state.halfMoveClock) + ' ' + std::to_string(state.currentMove);
    return fen;
}

// The board is touched only after parsing succeeds. ClearHistory follows SetState so that no
// earlier moves stay attached to the loaded position.
bool LoadFen(TChessBrd &board, std::string_view fen, std::string *error) {
    const auto state = ParseFen(fen, error);
    if (!state)
        return false;
    board.SetState(*state);
    board.ClearHistory();
    return true;
}
