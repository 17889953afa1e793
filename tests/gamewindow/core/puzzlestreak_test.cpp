// Streak mode and the mistakes of a reviewed game tried again, by calls as the window's keys
// make them: neither moves the rating or the record.
#include "chess.h"
#include "gamesession.h"
#include "mapsettings.h"
#include "mistakepractice.h"
#include "puzzleset.h"
#include "puzzlestreak.h"
#include "puzzletrainer.h"
#include "recordingspeaker.h"

#include <QMap>
#include <QStringList>
#include <deque>
#include "memorypuzzlerecord.h"

#include <gtest/gtest.h>

namespace {

/// Three puzzles, the hardest first in the file: two mates in one by a rook on the back
/// rank (Ra8, Rd8) and a mate in two by two rooks (Ra7, then Rb8).
const char *const ThreePuzzles =
    "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1;a7a6 d1d8;mateIn1,backRank;1300\n"
    "7k/8/R7/1R6/8/8/8/K7 b - - 0 1;h8g8 a6a7 g8f8 b5b8;mateIn2;900\n"
    "7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1;c7c6 a2a8;mateIn1,backRank;500\n";

class StreakTest : public ::testing::Test {
protected:
    StreakTest() {
        game.OnSayText = [this](const QString &text) { said.append(text); };
        trainer.SetPuzzles(PuzzleSet::FromText(ThreePuzzles));
    }
    ~StreakTest() override { TChess::SetSpeechMuted(true); }

    void Move(const char *move) {
        board.PlayMoveText(QString::fromLatin1(move));
        RunWaiting();
    }
    void RunWaiting() {
        while (!waiting.empty()) {
            auto task = std::move(waiting.front());
            waiting.pop_front();
            task();
        }
    }
    /// What was said since the last call, then forgotten.
    QStringList Heard() {
        QStringList heard = said;
        said.clear();
        return heard;
    }

    quint32 now = 1000;
    TChess board{std::make_unique<RecordingSpeaker>()};
    GameSession game{board, [this] { return now; }, {}, {}, {}, 1000, {}};
    std::deque<std::function<void()>> waiting;
    PuzzleSession::Later later = [this](int, std::function<void()> task) {
        waiting.push_back(std::move(task));
    };
    MemoryRecord record;
    PuzzleTrainer trainer{game, board, later, record, [](int) { return 0; }};
    QMap<QString, QString> settings;
    MapSettings store{settings};
    PuzzleStreak streak{trainer, store, later, [](int) { return 0; }};
    QStringList said;
};

// From the easiest up; each solved puzzle's count is said and the next one follows. When
// the file runs out the streak ends, its count said, and it is the best kept.
TEST_F(StreakTest, PuzzlesFromEasyUpUntilNoneIsLeft) {
    streak.Start();
    QStringList heard = Heard();
    ASSERT_EQ(heard.size(), 2);
    EXPECT_TRUE(heard[0].startsWith(QString::fromUtf8("Sequência: exercícios um atrás do outro")));
    EXPECT_TRUE(heard[1].contains(QString::fromUtf8("Último lance das pretas: peão preto de C7 "
                                                    "até C6.")));
    Move("A2A8");
    heard = Heard();
    EXPECT_EQ(heard.value(1), QString::fromUtf8("Sequência: 1 exercício resolvido."));
    // The mate in two came next.
    EXPECT_TRUE(heard.value(2).contains(QString::fromUtf8("rei preto de H8 até G8")));
    Move("A6A7");
    Move("B5B8");
    EXPECT_EQ(Heard().value(2), QString::fromUtf8("Sequência: 2 exercícios resolvidos."));
    Move("D1D8");
    heard = Heard();
    EXPECT_EQ(heard.mid(1),
              (QStringList{QString::fromUtf8("Sequência: 3 exercícios resolvidos."),
                           QString::fromUtf8("Não há mais exercícios para a sequência."),
                           QString::fromUtf8("Sequência encerrada: 3 exercícios "
                                             "resolvidos. Novo recorde!")}));
    EXPECT_FALSE(streak.Running());
    EXPECT_EQ(streak.Best(), 3);
    EXPECT_EQ(settings.value(QStringLiteral("exercicios.sequencia")), QStringLiteral("3"));
    // A streak is a game of its own: the rating and the record are left alone.
    EXPECT_TRUE(record.outcomes.isEmpty());
    EXPECT_EQ(record.rating.rating, Glicko2::Rating().rating);
}

// A wrong move, a hint or the solution: each ends the streak at once, after its own words.
TEST_F(StreakTest, TheFirstHelpEndsTheStreak) {
    const struct {
        const char *name;
        std::function<void()> help;
        const char *helpWords;
    } cases[] = {
        {"a wrong move", [this] { Move("A2A3"); }, "Errado."},
        {"a hint", [this] { trainer.Session().Hint(); }, "Dica:"},
        {"the solution", [this] { trainer.Session().ShowSolution(); }, "Solução:"},
    };
    for (const auto &c : cases) {
        settings[QStringLiteral("exercicios.sequencia")] = QStringLiteral("4");
        streak.Start();
        Heard();
        c.help();
        const QStringList heard = Heard();
        ASSERT_EQ(heard.size(), 2) << c.name;
        EXPECT_TRUE(heard[0].startsWith(QString::fromUtf8(c.helpWords))) << c.name;
        EXPECT_EQ(heard[1], QString::fromUtf8("Sequência encerrada: nenhum exercício "
                                              "resolvido. Seu recorde: 4 exercícios "
                                              "resolvidos."))
            << c.name;
        EXPECT_FALSE(streak.Running()) << c.name;
        // The puzzle stays to be practised; solving it now says nothing of the streak.
        Move("A2A8");
        EXPECT_FALSE(Heard().join(' ').contains(QString::fromUtf8("Sequência"))) << c.name;
        EXPECT_EQ(streak.Best(), 4) << c.name;
    }
    EXPECT_TRUE(record.outcomes.isEmpty());
    EXPECT_EQ(record.rating.rating, Glicko2::Rating().rating);
}

// Going to the rated puzzles ends the streak; their outcomes go to the record again.
TEST_F(StreakTest, RatedPuzzlesAfterAStreakCountAgain) {
    streak.Start();
    board.PlayMoveText("A2A8");
    // Only the judgement runs: the next streak puzzle waits.
    auto judge = std::move(waiting.front());
    waiting.pop_front();
    judge();
    ASSERT_EQ(waiting.size(), 1u);
    Heard();
    streak.Stop();
    EXPECT_EQ(Heard(), QStringList{QString::fromUtf8("Sequência encerrada: 1 exercício "
                                                     "resolvido. Novo recorde!")});
    // The next streak puzzle left waiting does not open over the rated one, the nearest to
    // a new player's rating: the mate on d8.
    ASSERT_TRUE(trainer.Next());
    const Puzzle rated = trainer.Session().Current();
    RunWaiting();
    EXPECT_EQ(trainer.Session().Current(), rated);
    EXPECT_EQ(rated.moves.back(), "d1d8");
    Move("D1D8");
    EXPECT_EQ(record.outcomes.size(), 1);
    streak.Stop();
    EXPECT_FALSE(Heard().join(' ').contains(QString::fromUtf8("Sequência")));
}

TEST_F(StreakTest, NoPuzzleNoStreak) {
    trainer.SetPuzzles(PuzzleSet::FromText(""));
    streak.Start();
    EXPECT_EQ(Heard().last(), QString::fromUtf8("Nenhum exercício disponível."));
    EXPECT_FALSE(streak.Running());
}

/// One mistake puzzle: the position and solution of a file puzzle, at a game's move.
MistakePuzzle MistakeAt(int moveNumber, const char *fen, std::vector<std::string> moves) {
    MistakePuzzle mistake;
    mistake.moveNumber = moveNumber;
    mistake.puzzle.fen = fen;
    mistake.puzzle.moves = std::move(moves);
    return mistake;
}

TEST_F(StreakTest, AGameWithoutBigMistakesSaysSo) {
    MistakePractice practice(trainer);
    EXPECT_FALSE(practice.Begin({}));
    EXPECT_EQ(Heard(), QStringList{QString::fromUtf8("Nenhum erro grave nesta partida.")});
    EXPECT_FALSE(practice.Active());
    EXPECT_FALSE(trainer.Session().IsOpen());
}

// Each mistake is said with its move of the game, then opens as a puzzle; solving it leaves
// the rating and the record alone.
TEST_F(StreakTest, TheGamesMistakesOneByOne) {
    MistakePractice practice(trainer);
    ASSERT_TRUE(
        practice.Begin({MistakeAt(12, "7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1", {"c7c6", "a2a8"}),
                        MistakeAt(30, "7k/8/R7/1R6/8/8/8/K7 b - - 0 1", {"h8g8", "a6a7"})}));
    QStringList heard = Heard();
    ASSERT_EQ(heard.size(), 3);
    EXPECT_EQ(heard[0], QString::fromUtf8("Aprender com os erros: 2 erros graves. Ctrl+Shift+A "
                                          "passa ao próximo erro. Estes exercícios não mudam o "
                                          "seu nível."));
    EXPECT_EQ(heard[1], QString::fromUtf8("Erro 1 de 2, do lance 12 da partida."));
    EXPECT_TRUE(heard[2].startsWith(QString::fromUtf8("Vez das brancas.")));
    Move("A2A8");
    EXPECT_TRUE(Heard().value(0).startsWith(QString::fromUtf8("Certo! Exercício resolvido.")));
    EXPECT_TRUE(record.outcomes.isEmpty());
    practice.Next();
    EXPECT_EQ(Heard().value(0), QString::fromUtf8("Erro 2 de 2, do lance 30 da partida."));
    EXPECT_EQ(board.PieceAt(A6), 'R');
    practice.Next();
    EXPECT_EQ(Heard(), QStringList{QString::fromUtf8("Esse foi o último erro grave da partida.")});
    // The puzzle of the second mistake stays open.
    EXPECT_EQ(board.PieceAt(A6), 'R');
}

} // namespace
