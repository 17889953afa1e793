// A puzzle solved by calls, as the window's keys make them: the session against its scripted
// opponent, with the moment before each reply run by the test.
#include "chess.h"
#include "gamesession.h"
#include "puzzlesession.h"
#include "puzzleset.h"
#include "puzzletrainer.h"
#include "recordingspeaker.h"

#include <QStringList>
#include <deque>
#include "memorypuzzlerecord.h"

#include <gtest/gtest.h>

namespace {

/// "FEN;moves;themes" made into a puzzle.
Puzzle MakePuzzle(const char *fen, std::vector<std::string> moves,
                  std::vector<std::string> themes) {
    Puzzle puzzle;
    puzzle.fen = fen;
    puzzle.moves = std::move(moves);
    puzzle.themes = std::move(themes);
    puzzle.difficulty = 1000;
    return puzzle;
}

/// Two rooks mate in two; the rook on a6 comes first.
const Puzzle MateInTwo =
    MakePuzzle("7k/8/R7/1R6/8/8/8/K7 b - - 0 1", {"h8g8", "a6a7", "g8f8", "b5b8"}, {"mateIn2"});
/// Either rook mates on the back rank; the file names a2-a8.
const Puzzle TwoMates =
    MakePuzzle("7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1", {"c7c6", "a2a8"}, {"mateIn1", "backRank"});

class PuzzleSessionTest : public ::testing::Test {
protected:
    PuzzleSessionTest() {
        game.OnSayText = [this](const QString &text) { said.append(text); };
        puzzles.OnFinished = [this](const Puzzle &, bool solved) { outcomes.push_back(solved); };
    }
    ~PuzzleSessionTest() override { TChess::SetSpeechMuted(true); }

    /// The player's move on the board, then everything waiting to run (the judgement and the
    /// opponent's reply).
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
    QString Last() const { return said.isEmpty() ? QString() : said.last(); }

    quint32 now = 1000;
    TChess board{std::make_unique<RecordingSpeaker>()};
    GameSession game{board, [this] { return now; }, {}, {}, {}, 1000, {}};
    std::deque<std::function<void()>> waiting;
    std::vector<int> delays;
    PuzzleSession puzzles{game, board, [this](int delayMs, std::function<void()> task) {
                              delays.push_back(delayMs);
                              waiting.push_back(std::move(task));
                          }};
    QStringList said;
    std::vector<bool> outcomes;
};

TEST_F(PuzzleSessionTest, OpensByTellingThePositionAndTheLastMove) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    EXPECT_EQ(Last(), QString::fromUtf8("Vez das brancas. Brancas: rei A1, torres A6 e B5; Pretas: "
                                        "rei G8. Último lance das pretas: rei preto de H8 até G8. "
                                        "Sua vez."));
    EXPECT_FALSE(game.PlayerBlack());
    EXPECT_TRUE(game.PlayerToMove());
}

// Right, the reply after a moment, right again: solved, and the themes told at the end.
TEST_F(PuzzleSessionTest, RightMovesThenTheReplySolveIt) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    board.PlayMoveText("A6A7");
    RunWaiting();
    EXPECT_EQ(said.value(1), QStringLiteral("Certo!"));
    EXPECT_EQ(delays.back(), PuzzleSession::ReplyDelayMs);
    // The scripted reply was played on the board.
    EXPECT_EQ(board.PieceAt(F8), 'k');
    EXPECT_TRUE(game.PlayerToMove());
    Move("B5B8");
    EXPECT_EQ(Last(), QString::fromUtf8("Certo! Exercício resolvido. Temas: mate em dois."));
    EXPECT_TRUE(puzzles.Finished());
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(PuzzleSessionTest, AWrongMoveIsToldWithItsReasonAndTakenBack) {
    ASSERT_TRUE(puzzles.Open(TwoMates));
    Move("A2A3");
    EXPECT_EQ(Last(), QString::fromUtf8("Errado. Esse lance não dá xeque. Tente outra vez."));
    EXPECT_EQ(board.PieceAt(A2), 'R');
    EXPECT_TRUE(game.PlayerToMove());
    Move("A2A8");
    EXPECT_EQ(Last(), QString::fromUtf8("Certo! Exercício concluído com ajuda. Temas: mate em "
                                        "um, mate no corredor."));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(PuzzleSessionTest, AnotherMateIsRightToo) {
    ASSERT_TRUE(puzzles.Open(TwoMates));
    Move("B1B8");
    EXPECT_TRUE(puzzles.Finished());
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(PuzzleSessionTest, HintsNameThePieceThenTheSquare) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    puzzles.Hint();
    EXPECT_EQ(Last(), QString::fromUtf8("Dica: a peça a jogar é torre branca em A6."));
    puzzles.Hint();
    EXPECT_EQ(Last(), QString::fromUtf8("Dica: ela vai para A7."));
    Move("A6A7");
    // The next move's hints start again from its piece.
    puzzles.Hint();
    EXPECT_EQ(Last(), QString::fromUtf8("Dica: a peça a jogar é torre branca em B5."));
    Move("B5B8");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(PuzzleSessionTest, TheSolutionEndsThePuzzleUnsolved) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    Move("A6A7");
    puzzles.ShowSolution();
    EXPECT_EQ(Last(), QString::fromUtf8("Solução: torre branca de B5 até B8. Exercício concluído "
                                        "com ajuda. Temas: mate em dois."));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    puzzles.Hint();
    EXPECT_EQ(Last(), QString::fromUtf8("Este exercício terminou. Peça o próximo ou recomece."));
}

// Starting again puts the first position back; a second ending does not change the record.
TEST_F(PuzzleSessionTest, RetryStartsOverAndKeepsTheFirstOutcome) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    puzzles.ShowSolution();
    puzzles.Retry();
    EXPECT_TRUE(Last().startsWith(QString::fromUtf8("Recomeçando o exercício. Vez das brancas.")));
    EXPECT_EQ(board.PieceAt(A6), 'R');
    EXPECT_EQ(board.PieceAt(G8), 'k');
    Move("A6A7");
    Move("B5B8");
    EXPECT_TRUE(puzzles.Finished());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

// A reply still waiting when the player starts again is dropped with the old position.
TEST_F(PuzzleSessionTest, AWaitingReplyIsDroppedOnRetry) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    board.PlayMoveText("A6A7");
    // Only the judgement runs; the reply waits.
    auto judge = std::move(waiting.front());
    waiting.pop_front();
    judge();
    ASSERT_EQ(waiting.size(), 1u);
    puzzles.Retry();
    RunWaiting();
    EXPECT_EQ(board.PieceAt(G8), 'k');
    EXPECT_TRUE(game.PlayerToMove());
}

TEST_F(PuzzleSessionTest, ADamagedPuzzleIsToldAndNotOpened) {
    EXPECT_FALSE(puzzles.Open(MakePuzzle("7k/8/8/8/8/8/8/K7 w - - 0 1", {"a1a5"}, {})));
    EXPECT_TRUE(Last().startsWith(QString::fromUtf8("Este exercício está com defeito")));
    EXPECT_FALSE(puzzles.IsOpen());
}

TEST_F(PuzzleSessionTest, RepeatPositionSaysTheBoardAsItIsNow) {
    ASSERT_TRUE(puzzles.Open(MateInTwo));
    Move("A6A7");
    puzzles.RepeatPosition();
    EXPECT_EQ(Last(),
              QString::fromUtf8("Vez das brancas. Brancas: rei A1, torres A7 e B5; Pretas: "
                                "rei F8. Último lance das pretas: rei preto de G8 até F8."));
}

} // namespace

namespace {

// The trainer says a damaged line of the file and goes on with the other puzzles; a solved
// puzzle goes to the record and the rating moves.
TEST_F(PuzzleSessionTest, TheTrainerSaysADamagedLineAndKeepsTheOutcome) {
    MemoryRecord record;
    PuzzleTrainer trainer(
        game, board,
        [this](int, std::function<void()> task) { waiting.push_back(std::move(task)); }, record,
        [](int) { return 0; });
    // The damaged line (the king cannot reach a8) is nearest to a new player's rating.
    const PuzzleSet set = PuzzleSet::FromText(
        "7k/8/8/8/8/8/8/K7 b - - 0 1;h8g8 a1a8;;1500\n"
        "7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1;c7c6 a2a8;mateIn1,backRank;1200\n");
    ASSERT_EQ(set.Puzzles().size(), 1u);
    trainer.SetPuzzles(set);
    ASSERT_TRUE(trainer.Next());
    EXPECT_TRUE(said.value(0).startsWith(
        QString::fromUtf8("Este exercício está com defeito e foi pulado: linha 1: ")));
    EXPECT_TRUE(said.value(1).startsWith(QString::fromUtf8("Vez das brancas.")));
    board.PlayMoveText("A2A8");
    RunWaiting();
    EXPECT_EQ(record.outcomes.size(), 1);
    EXPECT_GT(record.rating.rating, 1500);
    // Nothing fresh is left: the solved puzzle is not given again.
    EXPECT_FALSE(trainer.Next());
    EXPECT_EQ(said.last(), QString::fromUtf8("Nenhum exercício disponível."));
}

} // namespace
