/*
 * Loads FEN positions and compares the leaf counts PerftCount gives at small depths with fixed
 * figures. The positions include castling rights, promotions and an en passant setup. PerftDivide
 * splits the count by first move.
 */
#include "fen.h"
#include "perftcount.h"

#include <gtest/gtest.h>

TEST(Perft, StandardFigures) {
    struct Case {
        const char *fen;
        int depth;
        std::uint64_t leaves;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 20},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2, 400},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 48},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 2812},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, 264},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, 1486},
    };
    for (const Case &c : cases) {
        TChessBrd board;
        ASSERT_TRUE(LoadFen(board, c.fen, nullptr)) << c.fen;
        EXPECT_EQ(PerftCount(board, c.depth), c.leaves) << c.fen << " depth " << c.depth;
    }
}

TEST(Perft, DivideNamesPromotionsOncePerPiece) {
    TChessBrd board;
    // With a pawn on a7 and kings on h8 and a1, white has four promotions and three king moves,
    // each one leaf at depth 1.
    ASSERT_TRUE(LoadFen(board, "7k/P7/8/8/8/8/8/K7 w - - 0 1", nullptr));
    const auto rows = PerftDivide(board, 1);
    std::vector<std::string> names;
    for (const auto &[move, count] : rows) {
        names.push_back(move);
        EXPECT_EQ(count, 1u);
    }
    // Each promotion appears once with its piece letter appended, in the order queen, rook,
    // bishop, knight, and all of them come before the king moves.
    const std::vector<std::string> expected = {"a7a8q", "a7a8r", "a7a8b", "a7a8n",
                                               "a1a2",  "a1b2",  "a1b1"};
    EXPECT_EQ(names, expected);
}
