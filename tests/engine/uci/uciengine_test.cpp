// The UCI client against a scripted fake engine: what it sends, what it takes from the
// answers, and each way an engine can fail.
#include "fen.h"
#include "strengthlevels.h"
#include "uciengine.h"
#include "uciparse.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

BoardState Start() {
    return *ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr);
}

QStringList SentLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(UciEngine, AsksWithTheStrengthAndTakesTheMoveScoreAndLine) {
    QTemporaryDir dir;
    const QString log = dir.filePath("sent.txt");
    std::atomic<bool> stop{false};
    {
        UciEngine engine(FAKE_UCI, {"good", log});
        engine.SetElo(2000);
        const auto answer = engine.BestMove(Start(), {}, 1000ms, stop);
        ASSERT_TRUE(answer) << engine.FailureText();
        EXPECT_EQ(answer->move, "e2e4");
        EXPECT_EQ(answer->centipawns, 31);
        EXPECT_EQ(answer->line, "e2e4 e7e5");
        // A second question goes to the same process.
        EXPECT_TRUE(engine.BestMove(Start(), {}, 1000ms, stop));
    }
    const QStringList sent = SentLines(log);
    ASSERT_GE(sent.size(), 7);
    EXPECT_EQ(sent.mid(0, 6),
              QStringList({"uci", "setoption name UCI_LimitStrength value true",
                           "setoption name UCI_Elo value 2000", "isready",
                           "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                           "go movetime 900"}))
        << sent.join('|').toStdString();
    EXPECT_EQ(sent.last(), "quit");
    EXPECT_EQ(sent.count("uci"), 1);
}

TEST(UciEngine, SkillLevelWhenThereIsNoEloOption) {
    QTemporaryDir dir;
    const QString log = dir.filePath("sent.txt");
    std::atomic<bool> stop{false};
    {
        UciEngine engine(FAKE_UCI, {"skill", log});
        engine.SetElo(2100);
        ASSERT_TRUE(engine.BestMove(Start(), {}, 500ms, stop));
    }
    EXPECT_TRUE(SentLines(log).contains("setoption name Skill Level value 10"));
}

TEST(UciEngine, ASlowEngineIsCutAtTheBudget) {
    std::atomic<bool> stop{false};
    UciEngine engine(FAKE_UCI, {"slow"});
    const auto answer = engine.BestMove(Start(), {}, 300ms, stop);
    ASSERT_TRUE(answer) << engine.FailureText();
    // The move it gives when told to stop.
    EXPECT_EQ(answer->move, "g1f3");
    EXPECT_TRUE(engine.Usable());
}

TEST(UciEngine, EveryFailureGivesNothingAndAReason) {
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        const char *why;
    } cases[] = {
        {"missing program", "/nonexistent/engine", {}, "o motor externo não pôde ser iniciado"},
        {"never says uciok", FAKE_UCI, {"mute"}, "o motor externo não respondeu"},
        {"dies at go", FAKE_UCI, {"diesatgo"}, "o motor externo parou"},
        {"no move even after stop", FAKE_UCI, {"deaf"}, "o motor externo demorou demais"},
        {"garbage", FAKE_UCI, {"garbage"}, "o motor externo respondeu algo que não é uma jogada"},
    };
    for (const auto &c : cases) {
        std::atomic<bool> stop{false};
        UciEngine engine(c.program, c.arguments);
        EXPECT_FALSE(engine.BestMove(Start(), {}, 200ms, stop)) << c.name;
        EXPECT_EQ(engine.FailureText(), c.why) << c.name;
        EXPECT_FALSE(engine.Usable()) << c.name;
        // Never asked again: the next question fails at once, with the same reason.
        const auto before = std::chrono::steady_clock::now();
        EXPECT_FALSE(engine.BestMove(Start(), {}, 200ms, stop)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms) << c.name;
        EXPECT_EQ(engine.FailureText(), c.why) << c.name;
    }
}

TEST(UciEngine, AStopGivesNothingAndTheEngineStaysUsable) {
    std::atomic<bool> stop{false};
    UciEngine engine(FAKE_UCI, {"slow"});
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(100ms);
        stop = true;
    });
    EXPECT_FALSE(engine.BestMove(Start(), {}, 5000ms, stop));
    stopper.join();
    EXPECT_TRUE(engine.Usable());
    EXPECT_EQ(engine.FailureText(), "");
    // The late move of the stopped question is not taken for the next one.
    stop = false;
    const auto answer = engine.BestMove(Start(), {}, 300ms, stop);
    ASSERT_TRUE(answer) << engine.FailureText();
    EXPECT_EQ(answer->move, "g1f3");
}

// Debian's Stockfish itself, when installed: at a limited rating and at full strength it
// answers a legal move with its score and line within the budget, and a question stopped
// halfway leaves it ready for the next one.
TEST(UciEngine, TheInstalledStockfishAnswersWithinTheBudget) {
    const QString program = StrengthLevels::InstalledEngine();
    if (program.isEmpty())
        GTEST_SKIP() << "Debian's stockfish is not installed";
    // The scholar's mate: the queen takes on f7, mate at once.
    const BoardState sharp =
        *ParseFen("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", nullptr);
    UciEngine engine(program);
    std::atomic<bool> stop{false};
    for (const int elo : {1900, 0}) {
        engine.SetElo(elo);
        const auto before = std::chrono::steady_clock::now();
        const auto answer = engine.BestMove(Start(), {}, 500ms, stop);
        ASSERT_TRUE(answer) << elo << ": " << engine.FailureText();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms + UciEngine::StopGrace) << elo;
        EXPECT_TRUE(IsCoordinateMove(answer->move)) << answer->move;
        // Its line is always the move's; at full strength it has a score too.
        EXPECT_EQ(answer->line.substr(0, answer->move.size()), answer->move) << elo;
        if (elo == 0) {
            EXPECT_TRUE(answer->centipawns);
        }
    }
    const auto mate = engine.BestMove(sharp, {}, 500ms, stop);
    ASSERT_TRUE(mate) << engine.FailureText();
    EXPECT_EQ(mate->move, "h5f7");
    EXPECT_EQ(mate->mateIn, 1);

    std::thread stopper([&stop] {
        std::this_thread::sleep_for(100ms);
        stop = true;
    });
    EXPECT_FALSE(engine.BestMove(Start(), {}, 5000ms, stop));
    stopper.join();
    stop = false;
    const auto again = engine.BestMove(sharp, {}, 300ms, stop);
    ASSERT_TRUE(again) << engine.FailureText();
    EXPECT_EQ(again->move, "h5f7");
}
