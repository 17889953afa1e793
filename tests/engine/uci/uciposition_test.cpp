// The position an outside engine is given: the game since its last capture or pawn move, as
// a FEN and moves, so that it knows the repetitions.
#include "fen.h"
#include "uciposition.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The command for the position reached by playing the moves ("g1f3") from the FEN.
std::string CommandAfter(const char *fen, const std::vector<const char *> &moves) {
    auto board = std::make_unique<TChessBrd>();
    LoadFen(*board, fen, nullptr);
    for (const std::string move : moves) {
        const Square from = SquareAt(move[0] - 'a' + 1, move[1] - '0');
        const Square to = SquareAt(move[2] - 'a' + 1, move[3] - '0');
        EXPECT_TRUE(board->PerformMove(from, to)) << move;
    }
    return UciPositionCommand(board->State(), board->EarlierPositions());
}

} // namespace

TEST(UciPosition, TheGameSinceItsLastPawnMoveOrCaptureIsSentAsMoves) {
    const char *start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char *castles = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
    const struct {
        const char *fen;
        std::vector<const char *> moves;
        std::string command;
    } cases[] = {
        {start, {}, std::string("position fen ") + start},
        // The knights went out and back: the start is seen again.
        {start,
         {"g1f3", "g8f6", "f3g1", "f6g8"},
         std::string("position fen ") + start + " moves g1f3 g8f6 f3g1 f6g8"},
        // A pawn move starts afresh: only what followed it is sent.
        {start,
         {"g1f3", "e7e5", "f3g1"},
         "position fen rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq e6 0 2 moves "
         "f3g1"},
        // Castling is named by the king's squares.
        {castles, {"e1g1", "e8c8"}, std::string("position fen ") + castles + " moves e1g1 e8c8"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandAfter(c.fen, c.moves), c.command) << c.command;
}

TEST(UciPosition, PositionsThatDoNotFollowGiveTheFenAlone) {
    const BoardState start =
        *ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr);
    const BoardState elsewhere = *ParseFen("4k3/8/8/8/8/8/8/4K2R w K - 3 40", nullptr);
    EXPECT_EQ(UciPositionCommand(elsewhere, {start}),
              "position fen 4k3/8/8/8/8/8/8/4K2R w K - 3 40");
}
