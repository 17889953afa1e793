/*
 * Drives the board's engine thread from a Qt test. A fixture board records each move carried out
 * on it as from-to squares and notes any move reported off the application's main thread. Each
 * test sets which side the computer plays and then waits through WaitFor on the recorded moves, on
 * Thinking() or on the engine thread's Parked() state. SettleEvents runs between steps so that any
 * late hand-over from the engine would show up as an extra move or a changed position.
 */
#include "chessbrd.h"
#include "chessthread.h"
#include "fen.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <sched.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A board on the test's (window) thread that records the moves carried out on it.
struct EngineBoard : testing::Test {
    TChessBrd board;
    std::vector<std::string> moves;
    // Set by the move handler the first time a move is reported from any thread but the
    // application's.
    bool movedOffTheWindowThread = false;

    void SetUp() override {
        // Runs for every move the board carries out, the player's and the computer's alike. It
        // records squares only, so a promotion shows as "f7f8" without its piece.
        board.OnLegalMove = [this](TChessBrd *, Square from, Square to) {
            moves.push_back(Name(from) + Name(to));
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                movedOffTheWindowThread = true;
        };
    }

    // Files and ranks are numbered from 1: file 1 gives 'a' and rank 2 gives '2', so E2 becomes
    // "e2".
    static std::string Name(Square sq) {
        return {static_cast<char>('a' + SquareFile(sq) - 1),
                static_cast<char>('0' + SquareRank(sq))};
    }

    // A failed ASSERT here ends only this helper, not the test that called it.
    void Load(const char *fen) { ASSERT_TRUE(LoadFen(board, fen, nullptr)) << fen; }

    bool WaitForMoves(std::size_t count) {
        return WaitFor([&] { return moves.size() >= count; });
    }

    bool WaitForParked() {
        return WaitFor([&] { return board.EngineThread().Parked(); });
    }
};

constexpr const char *StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

} // namespace

TEST_F(EngineBoard, ComputerAnswersThroughPerformMoveOnTheWindowThread) {
    board.SetSearchDepth(2);
    board.SetComputerPlaysBlack(true);
    ASSERT_TRUE(board.MakeMove(E2, E4));
    // Two moves are the player's e2e4 and the computer's reply. The reply must arrive on the main
    // thread, leave White to move and make the move count 2.
    ASSERT_TRUE(WaitForMoves(2));
    EXPECT_FALSE(movedOffTheWindowThread);
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 2);
    ASSERT_TRUE(WaitForParked());
    EXPECT_FALSE(board.Thinking());
    // Once the engine has parked, no third move may have appeared.
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(EngineBoard, ComputerPlayingBothSidesGoesOnByItself) {
    board.SetSearchDepth(1);
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    // Nothing starts the game here: with both sides set to the computer, it plays on by itself.
    ASSERT_TRUE(WaitForMoves(6));
    board.StopThinking();
    const std::size_t played = moves.size();
    SettleEvents();
    // StopThinking must also drop any move the engine has already handed over, so settling adds
    // nothing.
    EXPECT_EQ(moves.size(), played);
    EXPECT_FALSE(board.Thinking());
}

TEST_F(EngineBoard, StopDiscardsTheSearch) {
    board.SetSearchDepth(8);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitFor([&] { return board.Thinking(); }));
    board.StopThinking();
    // The stop takes effect at once, without waiting: the board is no longer thinking and the
    // engine is parked when StopThinking returns.
    EXPECT_FALSE(board.Thinking());
    EXPECT_TRUE(board.EngineThread().Parked());
    SettleEvents();
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
}

TEST_F(EngineBoard, WindowThreadHandlesEventsWhileTheEngineSearches) {
    board.SetSearchDepth(8);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitFor([&] { return board.Thinking(); }));
    bool handled = false, searchingWhenHandled = false;
    // The queued lambda runs on the main thread while the depth-8 search is still going, so the
    // search must not block the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            handled = true;
            searchingWhenHandled = board.Thinking() && moves.empty();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return handled; }));
    EXPECT_TRUE(searchingWhenHandled);
    board.StopThinking();
}

TEST_F(EngineBoard, NothingMovesAfterSetPositionUntilStartThinking) {
    board.SetSearchDepth(1);
    board.SetComputerPlaysBlack(true);
    // Setting the position and then the side to move, with the computer playing Black, must not
    // start a search. Only StartThinking does.
    board.SetPosition("rnbqkbnrpppppppp                    P           PPPP PPPRNBQKBNR");
    board.SetWhiteToMove(false);
    SettleEvents();
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(board.EngineThread().Parked());
    board.StartThinking();
    ASSERT_TRUE(WaitForMoves(1));
    EXPECT_TRUE(board.WhiteToMove());
}

TEST_F(EngineBoard, ComputerMatedWhateverItPlaysStillMoves) {
    // Every black move allows a mate in one, yet the engine must still play one; the pawn push is
    // the expected move.
    Load("k7/8/1K6/p7/8/8/8/7R b - - 0 1");
    board.SetSearchDepth(3);
    board.SetComputerPlaysBlack(true);
    ASSERT_TRUE(WaitForMoves(1));
    EXPECT_EQ(moves[0], "a5a4");
}

TEST_F(EngineBoard, EnginePromotionBecomesThePieceTheSearchChose) {
    // The player's last choice (the board's PromotionPiece) is not the computer's; a handler
    // may still change it.
    struct Case {
        char promotionPiece; // 0: leave the default
        char handlerChoice;  // 0: no OnPromotion handler
        char expected;
    } cases[] = {{0, 0, 'Q'}, {'r', 0, 'Q'}, {'n', 0, 'Q'}, {0, 'n', 'N'}};
    for (const Case &c : cases) {
        TChessBrd promoting;
        ASSERT_TRUE(LoadFen(promoting, "8/P6k/8/8/8/8/8/K7 w - - 0 1", nullptr));
        // The player's promotion choice must not change what the computer promotes to. Only an
        // OnPromotion handler may.
        if (c.promotionPiece)
            promoting.SetPromotionPiece(c.promotionPiece);
        if (c.handlerChoice)
            promoting.OnPromotion = [&](TChessBrd *, Square, Square, char &piece) {
                piece = c.handlerChoice;
            };
        promoting.SetSearchDepth(1); // deeper, it first walks its king: it can promote later
        promoting.SetComputerPlaysWhite(true);
        // The test waits until White has moved, because this board has no move recorder.
        ASSERT_TRUE(WaitFor([&] { return !promoting.WhiteToMove(); }));
        EXPECT_EQ(promoting.PieceAt(A8), c.expected);
    }
}

TEST_F(EngineBoard, TheComputerUnderpromotesWhenItsSearchSaysSo) {
    // f7-f8=N mates at once; a rook there (the player's last choice) would not even check.
    Load("6br/5Ppk/7p/8/8/8/8/K7 w - - 0 1");
    board.SetPromotionPiece('r');
    bool mated = false;
    board.OnCheck = [](TChessBrd *, Square, Square) {};
    board.OnMate = [&](TChessBrd *, Square, Square) { mated = true; };
    board.SetSearchDepth(2);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitForMoves(1));
    EXPECT_EQ(moves[0], "f7f8");
    EXPECT_EQ(board.PieceAt(F8), 'N');
    EXPECT_TRUE(mated);
    EXPECT_EQ(board.PromotionPiece(), 'r') << "the player's choice stays for the player";
}

TEST_F(EngineBoard, StopInsideTheEnginesMoveReturnsAndParksTheEngine) {
    board.SetSearchDepth(1);
    bool stopped = false;
    // The first paint is taken to come while the engine's move is carried out. Stopping the engine
    // from inside it must still return and leave the engine parked, with only that one move
    // played.
    board.OnPaint = [&](TChessBrd *) {
        if (stopped)
            return;
        stopped = true;
        board.SetWhiteToMove(board.WhiteToMove()); // a setter that only stops the engine
    };
    board.SetComputerPlaysWhite(true);
    board.SetComputerPlaysBlack(true);
    ASSERT_TRUE(WaitForMoves(1));
    ASSERT_TRUE(WaitForParked());
    SettleEvents();
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(EngineBoard, GameEndHandlerCanSetUpANewGameForTheEngine) {
    Load("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    // OnMate starts a new game from inside the mate handling. The engine then plays the new game's
    // first move, so there is a second recorded move, Black to move and a move count of 1.
    board.OnMate = [&](TChessBrd *, Square, Square) { board.InitGame(); };
    board.SetSearchDepth(1);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitForMoves(2));
    EXPECT_EQ(moves[0], "a1a8");
    EXPECT_FALSE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 1);
}

TEST_F(EngineBoard, DestroyingTheBoardMidSearchReturns) {
    auto searching = std::make_unique<TChessBrd>();
    searching->SetSearchDepth(8);
    searching->SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitFor([&] { return searching->Thinking(); }));
    // The board is destroyed while its search is still running.
    searching.reset();
    SettleEvents(); // a hand-over posted by the engine must not reach the freed board
}

TEST_F(EngineBoard, IdlePriorityIsTheSystemsIdleClass) {
    board.SetComputerPlaysWhite(false); // lets the engine thread run; nothing to search
    // Waits until the engine thread has published its native id, then reads its scheduling policy
    // through that id.
    ASSERT_TRUE(WaitFor([&] { return board.EngineThread().NativeThreadId() != 0; }));
    board.SetThinkingPriority(tpIdle);
    EXPECT_EQ(board.ThinkingPriority(), tpIdle);
    EXPECT_EQ(sched_getscheduler(static_cast<pid_t>(board.EngineThread().NativeThreadId())),
              SCHED_IDLE);
}

// Positions a game cannot reach: the engine must neither get a move past the board nor
// search again and again.
TEST_F(EngineBoard, OddPositionsGetNoIllegalMoveAndNoEndlessSearching) {
    const char *fens[] = {
        "8/8/8/3q4/8/8/3R4/4K3 b - - 0 1", // no black king: the board refuses every black move
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
        "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",  // mate
    };
    for (const char *fen : fens) {
        TChessBrd odd;
        ASSERT_TRUE(LoadFen(odd, fen, nullptr));
        const std::string before = odd.Position();
        odd.SetSearchDepth(3);
        odd.SetComputerPlaysBlack(true);
        // Exactly one search must run, and after parking and settling none may follow. The board
        // keeps its position, with Black still to move.
        ASSERT_TRUE(WaitFor([&] { return odd.EngineThread().SearchCount() == 1; })) << fen;
        ASSERT_TRUE(WaitFor([&] { return odd.EngineThread().Parked(); })) << fen;
        SettleEvents();
        EXPECT_EQ(odd.EngineThread().SearchCount(), 1u) << fen;
        EXPECT_EQ(odd.Position(), before) << fen;
        EXPECT_FALSE(odd.WhiteToMove()) << fen;
    }
}

TEST_F(EngineBoard, CastlingRightsWithoutRookGiveAnOrdinaryMove) {
    Load("4k3/8/8/8/8/8/8/4K3 w KQ - 0 1");
    board.SetSearchDepth(2);
    board.SetComputerPlaysWhite(true);
    ASSERT_TRUE(WaitForMoves(1));
    EXPECT_NE(moves[0], "e1g1");
    EXPECT_NE(moves[0], "e1c1");
    // The KQ rights have no rooks to castle with, so the king must make an ordinary move away from
    // e1.
    EXPECT_EQ(board.PieceAt(E1), ' ');
}

TEST_F(EngineBoard, ABeginnerOftenMissesAHangingQueen) {
    // White to move can take the black queen on d5; at depth 1 the search always does. With
    // every move a slip, ten tries in a position with many moves do not all find it.
    const char *fen = "4k3/8/8/3q4/8/8/8/3QK1N1 w - - 0 1";
    board.SetSearchDepth(1);
    int captures = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Attempt 0 has no slips and shows the search's own capture. Later attempts set the rate
        // to 100, so every move is a slip.
        board.EngineThread().SetMistakeRate(attempt == 0 ? 0 : 100);
        Load(fen);
        moves.clear();
        board.SetComputerPlaysWhite(true);
        ASSERT_TRUE(WaitForMoves(1));
        // The computer is switched off before the next Load sets up the position again.
        board.SetComputerPlaysWhite(false);
        if (attempt == 0)
            EXPECT_EQ(moves.front(), "d1d5"); // the search's own choice
        else if (moves.front() == "d1d5")
            ++captures;
    }
    // Nine slipped attempts must not all capture the queen.
    EXPECT_LT(captures, 9);
}

TEST(BoardWithoutEngine, JudgesMovesAndNeverPlaysItself) {
    // A board made without an engine keeps its engine settings but never moves by itself. MakeMove
    // still checks the rules, and 1.f3 e5 2.g4 Qh4 still fires OnMate.
    TChessBrd board(TChessBrd::Engine::Without);
    bool mated = false;
    board.OnMate = [&mated](TChessBrd *, Square, Square) { mated = true; };
    // The engine's settings are kept but move nothing.
    board.SetSearchDepth(3);
    board.SetComputerPlaysBlack(true);
    board.StartThinking();
    EXPECT_FALSE(board.MakeMove(E2, E5)) << "still the rules board";
    for (const auto &[from, to] : {std::pair{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}})
        ASSERT_TRUE(board.MakeMove(from, to));
    EXPECT_TRUE(mated);
    EXPECT_FALSE(board.Thinking());
    EXPECT_EQ(board.SearchDepth(), 3);
}
