#include "enginesearch.h"
#include "fen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

constexpr const char *StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char *Kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

std::unique_ptr<EngineSearch> EngineAt(const char *fen) {
    auto engine = std::make_unique<EngineSearch>();
    const auto state = ParseFen(fen, nullptr);
    EXPECT_TRUE(state) << fen;
    if (state)
        engine->LoadPosition(*state);
    return engine;
}

std::string Think(EngineSearch &engine, int depth) {
    engine.Think(depth);
    return engine.PrincipalLine();
}

} // namespace

// Node counts and lines of a fresh engine: they pin down move order, tie rules, extensions,
// the capture search and the evaluation together. The bench tool prints the same figures.
TEST(EngineSearch, FixedPositionsGiveFixedNodesAndLines) {
    struct Case {
        const char *fen;
        int depth;
        std::uint64_t nodes;
        const char *line;
    } cases[] = {
        {StartFen, 1, 26, "d2d4"},
        {StartFen, 6, 61652, "e2e4 b8c6 d2d4 d7d5 e4d5 d8d5"},
        {Kiwipete, 1, 6730, "e2a6 b4c3 d2c3 e6d5"},
        {Kiwipete, 4, 50129, "e2a6 e6d5 e5f7 e7f7"},
        {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 5, 72228,
         "d4c5 a7a5 b2b3 e7c5 c1b2"},
        {"8/pp3k2/2p5/3p1pp1/3P4/2P1PKP1/PP5P/8 w - - 0 1", 6, 19172,
         "c3c4 g5g4 f3f4 f7e6 c4d5 c6d5 b2b4 b7b5"},
    };
    for (const Case &c : cases) {
        auto engine = EngineAt(c.fen);
        EXPECT_EQ(Think(*engine, c.depth), c.line) << c.fen << " depth " << c.depth;
        EXPECT_EQ(engine->Nodes(), c.nodes) << c.fen << " depth " << c.depth;
    }
}

TEST(EngineSearch, NextSearchIsOrderedByTheLineTheLastOneLeft) {
    auto fresh = EngineAt(StartFen);
    Think(*fresh, 4);
    EXPECT_EQ(fresh->Nodes(), 4008u);

    auto used = EngineAt(StartFen);
    Think(*used, 6);
    used->LoadPosition(*ParseFen(StartFen, nullptr));
    EXPECT_EQ(Think(*used, 4), fresh->PrincipalLine());
    EXPECT_EQ(used->Nodes(), 3126u);
}

TEST(EngineSearch, AnAmpleBudgetChangesNothing) {
    auto engine = EngineAt(Kiwipete);
    engine->Think(4, std::chrono::hours(1));
    EXPECT_EQ(engine->PrincipalLine(), "e2a6 e6d5 e5f7 e7f7");
    EXPECT_EQ(engine->Nodes(), 50129u);
    EXPECT_EQ(engine->FinishedDepth(), 4);
}

TEST(EngineSearch, ASpentBudgetPlaysTheDeepestFinishedIteration) {
    // Depth 8 on this position takes far longer than the budget on any machine.
    auto budgeted = EngineAt(Kiwipete);
    budgeted->Think(8, std::chrono::milliseconds(50));
    const int finished = budgeted->FinishedDepth();
    ASSERT_GE(finished, 1);
    ASSERT_LT(finished, 8);

    // Iterations are the same whether or not a later one is cut off.
    auto fixed = EngineAt(Kiwipete);
    fixed->Think(finished);
    EXPECT_EQ(budgeted->PrincipalLine(), fixed->PrincipalLine());
    EXPECT_EQ(budgeted->BestMove().from, fixed->BestMove().from);
    EXPECT_EQ(budgeted->BestMove().to, fixed->BestMove().to);
}

TEST(EngineSearch, TakesAHangingQueenAtDepthOne) {
    auto engine = EngineAt("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1");
    EXPECT_EQ(Think(*engine, 1), "d2d5");
}

TEST(EngineSearch, SideMatedWhateverItPlaysStillChoosesALegalMove) {
    // Black has a5-a4 and Kb8; both are answered by Rh8 mate.
    auto engine = EngineAt("k7/8/1K6/p7/8/8/8/7R b - - 0 1");
    EXPECT_EQ(Think(*engine, 3), "a5a4 h1h8");
}

TEST(EngineSearch, StopRequestedBeforehandSearchesNothing) {
    auto engine = EngineAt(StartFen);
    engine->RequestStop();
    engine->Think(8);
    EXPECT_EQ(engine->Nodes(), 0u);
    engine->ClearStop();
    engine->Think(1);
    EXPECT_EQ(engine->Nodes(), 26u);
}

TEST(EngineSearch, PawnCaptureOntoTheSeventhRankIsNoPromotion) {
    auto engine = EngineAt("4k3/r7/1P6/8/8/8/8/4K3 w - - 0 1");
    engine->GenerateMoves();
    int toA7 = 0;
    for (int i = engine->FirstMove(); i < engine->LastMove(); ++i) {
        const EngineMove &move = engine->StackMove(i);
        if (move.from == 17 && move.to == 8) {
            ++toA7;
            EXPECT_EQ(move.flags, PawnMoveFlag | CaptureFlag);
            EXPECT_EQ(move.promote, 0);
        }
    }
    EXPECT_EQ(toA7, 1);
    ASSERT_TRUE(engine->MakeEngineMove({17, 8, 0, PawnMoveFlag | CaptureFlag}));
    EXPECT_EQ(engine->EnginePiece(8), Engine::Pawn);
    engine->TakeBack();
    EXPECT_EQ(engine->EnginePiece(8), Engine::Rook);
    EXPECT_EQ(engine->EngineColor(8), Engine::Black);
}

// Set-up positions that no game reaches: the search must end and choose nothing illegal.
TEST(EngineSearch, OddPositionsEndWithoutAnIllegalChoice) {
    struct Case {
        const char *fen;
        const char *line; // the best line at depth 3; empty when there is no legal move
    } cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1", ""},         // no pieces at all
        {"8/8/8/3q4/8/8/3R4/8 w - - 0 1", "d2d5"}, // no kings
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", ""},    // stalemate
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", ""},    // mate
        // Rights but no rooks; kings alone can never mate, so every move is a draw.
        {"4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1", "e1d2"},
        {"4k3/8/8/8/8/8/8/R3K2R w kq - 0 1", "a1a7 e8d8 h1h8"}, // black rights, no rooks
    };
    for (const Case &c : cases) {
        auto engine = EngineAt(c.fen);
        EXPECT_EQ(Think(*engine, 3), c.line) << c.fen;
    }
}

TEST(EngineSearch, CastlingNeedsKingAndRookAtHome) {
    // The rights are set but the h1 rook is missing: e1-g1 is generated and then refused.
    auto engine = EngineAt("4k3/8/8/8/8/8/8/R3K3 w K - 0 1");
    engine->GenerateMoves();
    const int last = engine->LastMove();
    EngineMove castle{};
    for (int i = engine->FirstMove(); i < last; ++i)
        if (engine->StackMove(i).flags & CastlingFlag)
            castle = engine->StackMove(i);
    ASSERT_EQ(castle.to, 62);
    EXPECT_FALSE(engine->MakeEngineMove(castle));
    EXPECT_EQ(engine->EnginePiece(60), Engine::King);
    EXPECT_EQ(engine->EnginePiece(61), Engine::Empty);
}

TEST(EngineSearch, EnPassantSquareWithNoPawnBehindIsIgnored) {
    // e6 is given as en passant square, but no black pawn stands on e5.
    auto engine = EngineAt("4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1");
    engine->GenerateMoves();
    for (int i = engine->FirstMove(); i < engine->LastMove(); ++i)
        EXPECT_FALSE(engine->StackMove(i).flags & EnPassantFlag);
}
