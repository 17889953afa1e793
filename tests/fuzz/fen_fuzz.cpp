// FEN: a text it reads is written back as FEN that reads the same, loads onto the board as
// read, and the board stays a board of 64 squares when a legal move is played from it.

#include "chessbrd.h"
#include "fen.h"
#include "fuzzinput.h"

#include <string_view>

namespace {

/// Whether every square holds a piece letter or a blank.
bool IsBoardText(const std::string &position) {
    if (position.size() != 64)
        return false;
    for (char square : position)
        if (std::string_view(" PNBRQKpnbrqk").find(square) == std::string_view::npos)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view fen = FuzzText(data, size);
    std::string error;
    const std::optional<BoardState> state = ParseFen(fen, &error);
    if (!state) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(IsBoardText(state->position));
    const std::string written = FormatFen(*state);
    const std::optional<BoardState> again = ParseFen(written, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(FormatFen(*again) == written);

    static TChessBrd board;
    FUZZ_CHECK(LoadFen(board, fen, &error));
    FUZZ_CHECK(board.Position() == state->position);
    // The first legal move, if any, is played: the rules must cope with any position FEN
    // can describe (no king, pawns on the last rank, a wrong en passant square).
    for (int from = 1; from <= 64; ++from)
        for (int to = 1; to <= 64; ++to)
            if (board.IsLegalMove(from, to)) {
                board.PerformMove(static_cast<Square>(from), static_cast<Square>(to));
                FUZZ_CHECK(IsBoardText(board.Position()));
                return 0;
            }
    return 0;
}
