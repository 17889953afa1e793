/*
 * Tests why a wrong puzzle answer is wrong. WrongMoveReasonOf takes the position, the move played
 * and the expected solution, and picks a reason: it allows mate, it is not a check, it checks
 * without mating, or it loses the queen, or None when no reason applies. MovesToMate tells whether
 * a single move mates at once.
 */
#include "fen.h"
#include "san.h"
#include "wrongmove.h"

#include <gtest/gtest.h>

namespace {

struct ReasonCase {
    const char *name;
    const char *fen; ///< the position the solver moves from
    const char *played;
    const char *expected;
    WrongMoveReason reason;
};

// A reason is given only when the solution avoids that fault. If the solution also gives up the
// queen, or also checks without mating, the answer is None.
const ReasonCase ReasonCases[] = {
    {"the knight leaves the back rank to a rook's mate", "r5k1/5ppp/8/8/4N3/8/5PPP/6K1 w - - 0 1",
     "e4c5", "h2h3", WrongMoveReason::AllowsMate},
    {"a quiet rook move where the rook mates", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d5",
     "d1d8", WrongMoveReason::NotCheck},
    {"a knight's check where the rook mates", "6k1/5ppp/8/7N/8/8/5PPP/3R2K1 w - - 0 1", "h5f6",
     "d1d8", WrongMoveReason::NotMate},
    {"the queen steps where a pawn takes it", "4k3/8/8/3p4/8/3Q4/8/4K3 w - - 0 1", "d3c4", "d3d5",
     WrongMoveReason::LosesQueen},
    {"taking the queen and being taken back is a trade", "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d8",
     "e1e2", WrongMoveReason::None},
    {"the solution gives up the queen too", "4k3/8/8/3p4/8/3Q4/8/4K3 w - - 0 1", "d3c4", "d3e4",
     WrongMoveReason::None},
    {"black's queen steps where a pawn takes it", "3qk3/8/8/8/4P3/8/8/4K3 b - - 0 1", "d8d5",
     "d8d7", WrongMoveReason::LosesQueen},
    {"the solution checks without mating: no reason", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2",
     "a1a8", WrongMoveReason::None},
    {"a plain move in a quiet position", "4k3/p7/8/8/8/8/P7/4K3 w - - 0 1", "a2a3", "a2a4",
     WrongMoveReason::None},
};

BoardMove Move(const char *text) {
    // The result is dereferenced without a check, so it is used only with valid move text from
    // this file.
    return *ParseCoordinateMove(text);
}

TEST(WrongMoveReason, TableOfPositions) {
    for (const ReasonCase &c : ReasonCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto state = ParseFen(c.fen, &error);
        ASSERT_TRUE(state) << error;
        EXPECT_EQ(WrongMoveReasonOf(*state, Move(c.played), Move(c.expected)), c.reason);
    }
}

TEST(WrongMoveReason, EitherOfTwoMatesMates) {
    // A king walled in by its pawns: either rook mates on the back rank, a7 only threatens.
    std::string error;
    const auto state = ParseFen("7k/6pp/8/8/8/8/R7/1R4K1 w - - 0 1", &error);
    ASSERT_TRUE(state);
    // Either back-rank mate counts as mating, while a7 only threatens and does not.
    EXPECT_TRUE(MovesToMate(*state, Move("b1b8")));
    EXPECT_TRUE(MovesToMate(*state, Move("a2a8")));
    EXPECT_FALSE(MovesToMate(*state, Move("a2a7")));
}

} // namespace
