// The search and the draws by rule: a move back into an earlier position of the game is
// worth a draw, which the engine avoids when it stands better and chooses when it stands
// worse; the fifty-move count and dead positions score as draws too.
#include "chessbrd.h"
#include "enginesearch.h"
#include "fen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

BoardState StateOf(const char *fen) {
    std::string error;
    const auto state = ParseFen(fen, &error);
    EXPECT_TRUE(state) << error;
    return state.value_or(BoardState{});
}

/// The state after one move from a position, as the rules board carries it out.
BoardState After(const BoardState &state, const std::string &move) {
    TChessBrd board;
    board.SetState(state);
    const Square from = SquareAt(move[0] - 'a' + 1, move[1] - '0');
    const Square to = SquareAt(move[2] - 'a' + 1, move[3] - '0');
    EXPECT_TRUE(board.PerformMove(from, to)) << move;
    return board.State();
}

/// The first move of the best line when the game before the position held `earlier`.
std::string BestMove(const BoardState &state, const std::vector<BoardState> &earlier, int depth) {
    auto engine = std::make_unique<EngineSearch>();
    engine->LoadPosition(state);
    engine->SetEarlierPositions(earlier);
    engine->Think(depth);
    return engine->PrincipalLine().substr(0, 4);
}

} // namespace

TEST(SearchDraws, AheadTheEngineAvoidsAnEarlierPosition) {
    // White has a rook more: the move it prefers is not played again into a position the game
    // has seen, as that would be worth only a draw.
    const BoardState start = StateOf("7k/8/8/8/8/3K4/8/R7 w - - 10 40");
    const std::string preferred = BestMove(start, {}, 4);
    ASSERT_EQ(preferred.size(), 4u);
    const BoardState seen = After(start, preferred);
    EXPECT_NE(BestMove(start, {seen}, 4), preferred);
}

TEST(SearchDraws, BehindTheEngineGoesForAnEarlierPosition) {
    // Black is a rook down: any king move back into a position the game has seen is a draw,
    // better than what it would play otherwise.
    const BoardState start = StateOf("7k/8/8/8/8/3K4/8/R7 b - - 10 40");
    const std::string preferred = BestMove(start, {}, 4);
    for (const std::string other : {"h8g8", "h8g7", "h8h7"}) {
        if (other == preferred)
            continue;
        const BoardState seen = After(start, other);
        EXPECT_EQ(BestMove(start, {seen}, 4), other);
    }
}

TEST(SearchDraws, PositionKeysAgreeWithTheBoardsRepetitions) {
    const struct {
        const char *name;
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"same position", "7k/8/8/8/8/8/8/R6K w - - 0 1", "7k/8/8/8/8/8/8/R6K w - - 5 9", true},
        {"other side to move", "7k/8/8/8/8/8/8/R6K w - - 0 1", "7k/8/8/8/8/8/8/R6K b - - 0 1",
         false},
        {"castling right lost", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", false},
        {"en passant a pawn can take", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", false},
        {"en passant no pawn can take", "4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1",
         "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", true},
    };
    for (const auto &c : cases) {
        const BoardState a = StateOf(c.a), b = StateOf(c.b);
        EXPECT_EQ(EngineSearch::PositionKey(a) == EngineSearch::PositionKey(b), c.same) << c.name;
        // The engine board's own key agrees with the key of its position.
        EngineSearch engine;
        engine.LoadPosition(a);
        EXPECT_EQ(engine.CurrentKey(), EngineSearch::PositionKey(a)) << c.name;
    }
}

TEST(SearchDraws, TheFiftyMoveCountAndDeadPositionsScoreAsDraws) {
    // With the count at 99 every quiet move ends the game drawn: white, a rook up, moves its
    // pawn, which it would not do with the count at 0.
    const char *fresh = "7k/8/8/8/8/8/P7/R3K3 w - - 0 80";
    const char *late = "7k/8/8/8/8/8/P7/R3K3 w - - 99 80";
    EXPECT_NE(BestMove(StateOf(fresh), {}, 4).substr(0, 2), "a2");
    EXPECT_EQ(BestMove(StateOf(late), {}, 4).substr(0, 2), "a2");

    EngineSearch engine;
    engine.LoadPosition(StateOf("7k/8/8/8/8/8/8/1N1K4 w - - 0 1"));
    EXPECT_TRUE(engine.DeadPosition());
    engine.LoadPosition(StateOf("7k/8/8/8/8/8/8/1N1K2N1 w - - 0 1"));
    EXPECT_FALSE(engine.DeadPosition());
}
