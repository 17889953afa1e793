// The computer's moves from an outside engine: taken when legal; on any failure the game
// goes on with our own engine and the board hears of it once.
#include "chessbrd.h"
#include "uciengine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// An outside engine whose answers are given in advance, one per question; nothing once
/// they run out.
class ScriptedEngine : public ExternalEngine {
public:
    explicit ScriptedEngine(std::vector<std::string> moves) : m_moves(std::move(moves)) {}
    std::optional<EngineAnswer> BestMove(const BoardState &, const std::vector<BoardState> &,
                                         std::chrono::milliseconds,
                                         const std::atomic<bool> &) override {
        ++questions;
        if (m_next >= m_moves.size())
            return std::nullopt;
        return EngineAnswer{m_moves[m_next++], {}, {}, {}};
    }
    std::string FailureText() const override { return "sem resposta"; }
    int questions = 0;

private:
    std::vector<std::string> m_moves;
    std::size_t m_next = 0;
};

struct Game {
    TChessBrd board;
    std::vector<std::string> moves;
    std::vector<std::string> failures;

    Game() {
        board.OnLegalMove = [this](TChessBrd *, Square from, Square to) {
            moves.push_back(Name(from) + Name(to));
        };
        board.OnEngineFailure = [this](TChessBrd *, const std::string &why) {
            failures.push_back(why);
        };
        board.SetSearchDepth(2);
    }
    static std::string Name(Square sq) {
        return {static_cast<char>('a' + SquareFile(sq) - 1),
                static_cast<char>('0' + SquareRank(sq))};
    }
    /// Lets the computer play black after the given white move; waits for its answer.
    bool WhitePlaysAndBlackAnswers(Square from, Square to) {
        const std::size_t before = moves.size();
        board.SetComputerPlaysBlack(true);
        if (!board.MakeMove(from, to))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (moves.size() < before + 2 && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        // A failure report comes through the event queue too.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(2ms);
        }
        return moves.size() == before + 2;
    }
};

} // namespace

TEST(ExternalEngine, ALegalMoveIsPlayed) {
    Game game;
    auto engine = std::make_shared<ScriptedEngine>(std::vector<std::string>{"g8f6"});
    game.board.SetExternalEngine(engine);
    ASSERT_TRUE(game.WhitePlaysAndBlackAnswers(E2, E4));
    EXPECT_EQ(game.moves.back(), "g8f6");
    EXPECT_TRUE(game.failures.empty());
}

TEST(ExternalEngine, AnIllegalMoveFallsBackOnOurEngineAndIsToldOnce) {
    Game game;
    auto engine = std::make_shared<ScriptedEngine>(std::vector<std::string>{"e7e3", "b8c6"});
    game.board.SetExternalEngine(engine);
    ASSERT_TRUE(game.WhitePlaysAndBlackAnswers(E2, E4));
    ASSERT_TRUE(game.WhitePlaysAndBlackAnswers(D2, D4));
    EXPECT_EQ(game.failures, std::vector<std::string>{"o motor externo propôs uma jogada ilegal"});
    // Asked once: after its failure the outside engine is dropped.
    EXPECT_EQ(engine->questions, 1);
    EXPECT_EQ(game.moves.size(), 4u);
}

TEST(ExternalEngine, AFakeUciProcessThatFailsLeavesTheGameToOurEngine) {
    for (const char *mode : {"illegal", "garbage", "diesatgo", "mute"}) {
        Game game;
        game.board.SetThinkingBudget(300);
        game.board.SetExternalEngine(std::make_shared<UciEngine>(FAKE_UCI, QStringList{mode}));
        ASSERT_TRUE(game.WhitePlaysAndBlackAnswers(E2, E4)) << mode;
        ASSERT_TRUE(game.WhitePlaysAndBlackAnswers(D2, D4)) << mode;
        EXPECT_EQ(game.failures.size(), 1u) << mode;
    }
}

TEST(ExternalEngine, AWorkingUciProcessPlaysTheComputersMove) {
    Game game;
    // The fake always answers e2e4, which is white's move: the computer plays white here.
    game.board.SetExternalEngine(std::make_shared<UciEngine>(FAKE_UCI, QStringList{"good"}));
    game.board.SetComputerPlaysWhite(true);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (game.moves.empty() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    game.board.SetComputerPlaysWhite(false);
    ASSERT_FALSE(game.moves.empty());
    EXPECT_EQ(game.moves.front(), "e2e4");
    EXPECT_TRUE(game.failures.empty());
}
