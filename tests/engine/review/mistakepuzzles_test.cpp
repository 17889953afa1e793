// The player's big mistakes made into puzzles: which mistakes give one, where it starts and
// what its solution is.
#include "mistakepuzzles.h"
#include "reviewgame.h"
#include "uciparse.h"

#include <gtest/gtest.h>

namespace {

/// The judgement of each position of a game, as the tail of a UCI info line.
std::vector<EngineAnswer> Judged(const std::vector<std::string> &tails) {
    std::vector<EngineAnswer> answers;
    for (const std::string &tail : tails) {
        EngineAnswer answer;
        ReadInfoLine("info depth 12 " + tail, answer);
        answer.move = answer.line.substr(0, answer.line.find(' '));
        answers.push_back(answer);
    }
    return answers;
}

std::vector<MistakePuzzle> PuzzlesOf(const ReviewedGame &game,
                                     const std::vector<std::string> &tails, bool playerWhite) {
    return MistakePuzzles(game, FindMistakes(game, Judged(tails), playerWhite));
}

} // namespace

// White loses about a pawn at move 4 and six pawns at move 5: only the second is tried again,
// from Black's move before it, with the bishop's capture as the solution.
TEST(MistakePuzzles, AGameWithOneBlunderGivesOnePuzzle) {
    const ReviewedGame game = BlackburneShillingGame();
    std::vector<std::string> tails = BlackburneShillingJudgements();
    tails.push_back("score mate 0");
    const std::vector<MistakePuzzle> puzzles = PuzzlesOf(game, tails, true);
    ASSERT_EQ(puzzles.size(), 1u);
    EXPECT_EQ(puzzles[0].moveNumber, 5);
    EXPECT_EQ(puzzles[0].puzzle.fen, FormatFen(game.moves[7].before));
    EXPECT_EQ(puzzles[0].puzzle.moves, (std::vector<std::string>{"d8g5", "c4f7"}));
    // Black's only mistake there cost about a pawn: not big enough.
    EXPECT_TRUE(PuzzlesOf(game, tails, false).empty());
}

TEST(MistakePuzzles, WhichMistakesGiveAPuzzle) {
    // Rooks on a2 and b1 against a king walled in on h8.
    const char *backRank = "7k/2p3pp/8/8/8/8/R7/1R4K1 b - - 0 1";
    // Two rooks mate in two from a6 and b5.
    const char *twoRooks = "7k/8/R7/1R6/8/8/8/K7 b - - 0 1";
    const struct {
        const char *name;
        const char *fen;
        std::vector<std::string> sans;
        std::vector<std::string> tails; ///< every position's judgement, the final one's too
        std::vector<std::string> moves; ///< the puzzle's, empty for none
    } cases[] = {
        {"a clean game",
         backRank,
         {"c6", "Ra8#"},
         {"score cp -900 pv c7c6", "score mate 1 pv a2a8", "score mate 0"},
         {}},
        {"a missed mate in one",
         backRank,
         {"c6", "Ra3"},
         {"score cp -900 pv c7c6", "score mate 1 pv a2a8", "score cp -800 pv c6c5"},
         {"c7c6", "a2a8"}},
        {"a missed mate in two keeps its forced line",
         twoRooks,
         {"Kg8", "Kb2"},
         {"score mate -2 pv h8g8", "score mate 2 pv a6a7 g8f8 b5b8", "score cp -1000 pv g8f8"},
         {"h8g8", "a6a7", "g8f8", "b5b8"}},
        {"a mate line that does not mate is cut to its first move",
         twoRooks,
         {"Kg8", "Kb2"},
         {"score mate -2 pv h8g8", "score mate 2 pv a6a7 g8f8 b5b7", "score cp -1000 pv g8f8"},
         {"h8g8", "a6a7"}},
        {"a mistake on the game's first move has no move before it",
         "7k/2p3pp/8/8/8/8/R7/1R4K1 w - - 0 1",
         {"Ra3"},
         {"score mate 1 pv a2a8", "score cp -800 pv c7c6"},
         {}},
    };
    for (const auto &c : cases) {
        const ReviewedGame game = GameOfMoves(c.fen, c.sans);
        ASSERT_EQ(game.moves.size(), c.sans.size()) << c.name;
        const std::vector<MistakePuzzle> puzzles = PuzzlesOf(game, c.tails, true);
        if (c.moves.empty()) {
            EXPECT_TRUE(puzzles.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(puzzles.size(), 1u) << c.name;
        EXPECT_EQ(puzzles[0].puzzle.fen, FormatFen(game.moves[0].before)) << c.name;
        EXPECT_EQ(puzzles[0].puzzle.moves, c.moves) << c.name;
    }
}

TEST(MistakePuzzles, BigMeansThreePawnsOrAMate) {
    Mistake mistake;
    mistake.lossCentipawns = ReviewRules::BigMistakeCentipawns - 1;
    EXPECT_FALSE(IsBigMistake(mistake));
    mistake.lossCentipawns = ReviewRules::BigMistakeCentipawns;
    EXPECT_TRUE(IsBigMistake(mistake));
    mistake.lossCentipawns = 0;
    mistake.kind = MistakeKind::AllowedMate;
    EXPECT_TRUE(IsBigMistake(mistake));
}

TEST(CoordinateMoves, WrittenAsRead) {
    for (const char *text : {"e2e4", "a7a8q", "h2h1n", "e1g1"})
        EXPECT_EQ(FormatCoordinateMove(*ParseCoordinateMove(text)), text);
}
