#include "engineperft.h"
#include "fen.h"
#include "perftcount.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::uint64_t EngineCount(const char *fen, int depth) {
    auto engine = std::make_unique<EngineSearch>();
    engine->LoadPosition(*ParseFen(fen, nullptr));
    return EnginePerft(*engine, depth);
}

} // namespace

// The engine's generator, make and take-back agree with the rules board move for move.
TEST(EnginePerft, EqualsTheBoardsPerft) {
    struct Case {
        const char *fen;
        int depth;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
        // En passant available, and one that would expose the king along the rank.
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3},
        {"8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1", 3},
        // Black to move with promotions by push and by capture.
        {"4k3/8/8/8/8/8/1p6/R3K3 b Q - 0 1", 3},
        // Castling through and out of check, rights without rooks.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 2},
        {"r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq - 0 1", 2},
        {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", 2},
        // No kings (one ply: with no black king the board lets black make no move at all,
        // while the engine plays on), and a side with no move at all.
        {"8/8/8/3q4/8/8/3R4/8 w - - 0 1", 1},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1},
    };
    for (const Case &c : cases) {
        TChessBrd board;
        ASSERT_TRUE(LoadFen(board, c.fen, nullptr)) << c.fen;
        EXPECT_EQ(EngineCount(c.fen, c.depth), PerftCount(board, c.depth))
            << c.fen << " depth " << c.depth;
    }
}

TEST(EnginePerft, StandardFigures) {
    EXPECT_EQ(EngineCount("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4), 197281u);
    EXPECT_EQ(
        EngineCount("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3),
        97862u);
    EXPECT_EQ(EngineCount("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5), 674624u);
}
