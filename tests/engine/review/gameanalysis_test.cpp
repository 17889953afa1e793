// A game's positions judged by an engine: a scripted fake engine over UCI answers each
// position as the script says; when the outside engine fails, our own search judges the
// rest and the failure is reported once; both engines know the game's earlier positions.
#include "gameanalyser.h"
#include "gameanalysis.h"
#include "ownengineanswer.h"
#include "reviewgame.h"
#include "reviewwords.h"
#include "uciengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

/// The fixed game's script for the fake engine, in a file.
QString WriteScript(const QTemporaryDir &dir) {
    const QString path = dir.filePath("script.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BlackburneShillingScript().c_str());
    return path;
}

/// An outside engine that is our own search, noting the earlier positions it is given.
class RecordingEngine : public ExternalEngine {
public:
    std::optional<EngineAnswer> BestMove(const BoardState &position,
                                         const std::vector<BoardState> &earlier,
                                         std::chrono::milliseconds budget,
                                         const std::atomic<bool> &) override {
        std::vector<std::string> fens;
        for (const BoardState &state : earlier)
            fens.push_back(FormatFen(state));
        given.push_back(fens);
        return OwnEngineAnswer(*m_search, position, earlier, budget);
    }
    std::string FailureText() const override { return {}; }

    /// For each position asked, the FENs of the earlier positions given with it.
    std::vector<std::vector<std::string>> given;

private:
    std::unique_ptr<EngineSearch> m_search = std::make_unique<EngineSearch>();
};

} // namespace

TEST(GameAnalysis, TheWholeGameFitsInItsTime) {
    const struct {
        long long totalMs;
        std::size_t positions;
        long long eachMs;
    } cases[] = {{30000, 15, 1000}, {30000, 121, 247}, {30000, 513, 58},
                 {1500, 15, 100},   {30000, 0, 1000},  {100, 500, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(PerPositionBudget(std::chrono::milliseconds(c.totalMs), c.positions).count(),
                  c.eachMs)
            << c.totalMs << " " << c.positions;
}

TEST(GameAnalysis, TheScriptedEngineJudgesTheFixedGame) {
    QTemporaryDir dir;
    const ReviewedGame game = BlackburneShillingGame();
    UciEngine outside(FAKE_UCI, {"script", WriteScript(dir)});
    auto own = std::make_unique<EngineSearch>();
    std::atomic<bool> stop{false};
    std::vector<int> progress;
    std::vector<std::string> failures;
    AnalysisReports reports;
    reports.progress = [&progress](int judged) { progress.push_back(judged); };
    reports.outsideFailed = [&failures](const std::string &why) { failures.push_back(why); };
    const std::vector<EngineAnswer> judged =
        AnalyseGame(game.Positions(), &outside, *own, 200ms, stop, reports);
    ASSERT_EQ(judged.size(), 15u);
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(progress.size(), 15u);
    EXPECT_EQ(judged[6].centipawns, 150);
    EXPECT_EQ(judged[6].line, "f3d4 e5d4 e1g1");
    // The mate at the end is judged without asking the engine.
    EXPECT_EQ(judged[14].mateIn, 0);
    const std::vector<Mistake> mistakes = FindMistakes(game, judged, true);
    ASSERT_EQ(mistakes.size(), 2u);
    EXPECT_EQ(MistakeWords(mistakes[1]).toStdString(),
              "Lance 5: você jogou cavalo de E5 toma peão em F7; melhor era bispo de C4 toma "
              "peão em F7; você perdeu cerca de seis peões");
}

TEST(GameAnalysis, AFailingEngineIsReportedOnceAndOurEngineJudgesTheRest) {
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        const char *why;
    } cases[] = {
        {"missing", "/nonexistent/stockfish", {}, "o motor externo não pôde ser iniciado"},
        {"garbage", FAKE_UCI, {"garbage"}, "o motor externo respondeu algo que não é uma jogada"},
        // The fake always answers e2e4, which is illegal once White has played it.
        {"illegal", FAKE_UCI, {"good"}, "o motor externo respondeu uma jogada ilegal"},
        {"hangs", FAKE_UCI, {"deaf"}, "o motor externo demorou demais"},
    };
    const ReviewedGame game = BlackburneShillingGame();
    std::vector<BoardState> positions = game.Positions();
    positions.resize(4);
    for (const auto &c : cases) {
        UciEngine outside(c.program, c.arguments);
        auto own = std::make_unique<EngineSearch>();
        std::atomic<bool> stop{false};
        std::vector<std::string> failures;
        AnalysisReports reports;
        reports.outsideFailed = [&failures](const std::string &why) { failures.push_back(why); };
        const std::vector<EngineAnswer> judged =
            AnalyseGame(positions, &outside, *own, 100ms, stop, reports);
        EXPECT_EQ(failures, std::vector<std::string>{c.why}) << c.name;
        ASSERT_EQ(judged.size(), positions.size()) << c.name;
        for (std::size_t i = 0; i < judged.size(); ++i)
            EXPECT_FALSE(LegalLine(positions[i], judged[i].move, 1).empty()) << c.name << i;
    }
}

TEST(GameAnalysis, TheAnalyserRunsOffTheCallingThreadAndStopsWhenAsked) {
    const ReviewedGame game = BlackburneShillingGame();
    QObject context;
    std::vector<EngineAnswer> judged;
    bool done = false;
    {
        GameAnalyser analyser;
        analyser.Start(
            game.Positions(), 1500ms, &context, [](const QString &) {},
            [&](const std::vector<EngineAnswer> &answers) {
                judged = answers;
                done = true;
            });
        EXPECT_EQ(analyser.Total(), 15);
        for (int waited = 0; !done && waited < 60000; waited += 10) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(judged.size(), 15u);

    // Stopped at once: nothing is reported, and the destructor does not wait for the game.
    bool reported = false;
    const auto before = std::chrono::steady_clock::now();
    {
        GameAnalyser analyser;
        analyser.Start(
            game.Positions(), 60000ms, &context, [](const QString &) {},
            [&](const std::vector<EngineAnswer> &) { reported = true; });
        std::this_thread::sleep_for(50ms);
        analyser.Stop();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3000ms);
}

// Black, a rook against a queen, can repeat the starting position a third time: the
// position is a draw for it, and both engines see so only through the game's earlier
// positions.
TEST(GameAnalysis, EachPositionIsJudgedWithTheGamesEarlierPositions) {
    const ReviewedGame game = ThreefoldOfferedGame();
    const std::vector<BoardState> positions = game.Positions();
    ASSERT_EQ(positions.size(), 8u);
    std::atomic<bool> stop{false};
    auto own = std::make_unique<EngineSearch>();
    RecordingEngine outside;
    for (ExternalEngine *engine :
         {static_cast<ExternalEngine *>(nullptr), static_cast<ExternalEngine *>(&outside)}) {
        const std::vector<EngineAnswer> judged = AnalyseGame(positions, engine, *own, 200ms, stop);
        ASSERT_EQ(judged.size(), 8u);
        // At the start White is a queen for a rook ahead, and nothing has been repeated.
        EXPECT_GT(judged[0].centipawns.value_or(0), 300);
        EXPECT_EQ(judged[7].move, "e7e8");
        EXPECT_EQ(judged[7].centipawns, 0);
    }
    // Each was given every position before it, the game having neither captured nor moved
    // a pawn.
    ASSERT_EQ(outside.given.size(), 8u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ASSERT_EQ(outside.given[i].size(), i);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_EQ(outside.given[i][j], FormatFen(positions[j])) << i << " " << j;
    }
}

// A capture or a pawn move starts the count again: no position before it can come back.
TEST(GameAnalysis, EarlierPositionsGoBackToTheLastCaptureOrPawnMove) {
    const ReviewedGame game = BlackburneShillingGame();
    std::atomic<bool> stop{false};
    auto own = std::make_unique<EngineSearch>();
    RecordingEngine outside;
    AnalyseGame(game.Positions(), &outside, *own, 20ms, stop);
    std::vector<std::size_t> counts;
    for (const auto &earlier : outside.given)
        counts.push_back(earlier.size());
    // The final position, a mate, is judged without asking.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 1, 2, 3, 4, 0, 1, 0, 0, 1, 0, 1}));
}

// Where the game ends drawn by itself the position is judged a draw without asking; one
// occurrence or one half-move short of that, the engine is asked.
TEST(GameAnalysis, AGameDrawnByTheRulesIsJudgedADrawWithoutAsking) {
    const struct {
        const char *name;
        ReviewedGame game;
        std::size_t moves;
        bool drawn;
    } cases[] = {
        {"fifth occurrence", ToAndFroGame(16), 16, true},
        {"fourth occurrence", ToAndFroGame(12), 12, false},
        {"seventy-five moves", GameOfMoves("4r2k/8/8/8/8/8/8/K1Q5 w - - 149 90", {"Qd2"}), 1, true},
        {"one half-move short", GameOfMoves("4r2k/8/8/8/8/8/8/K1Q5 w - - 148 90", {"Qd2"}), 1,
         false},
    };
    std::atomic<bool> stop{false};
    auto own = std::make_unique<EngineSearch>();
    for (const auto &c : cases) {
        ASSERT_EQ(c.game.moves.size(), c.moves) << c.name;
        const std::vector<BoardState> positions = c.game.Positions();
        RecordingEngine outside;
        const std::vector<EngineAnswer> judged = AnalyseGame(positions, &outside, *own, 10ms, stop);
        ASSERT_EQ(judged.size(), positions.size()) << c.name;
        EXPECT_EQ(outside.given.size(), positions.size() - (c.drawn ? 1 : 0)) << c.name;
        if (c.drawn) {
            EXPECT_EQ(judged.back().centipawns, 0) << c.name;
            EXPECT_EQ(judged.back().move, "") << c.name;
        }
    }
}
