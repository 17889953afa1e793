/*
 * Tests the UCI text readers one line at a time: the move taken from a bestmove line, the score
 * and line kept from info lines, an offered option's name, and the trimming of line and score to
 * the move played. Each case feeds literal text and checks the returned value or the answer's
 * fields.
 */
#include "uciparse.h"

#include <gtest/gtest.h>

TEST(UciParse, BestMoveLines) {
    const struct {
        const char *line;
        const char *move; // nullptr: no move
    } cases[] = {
        {"bestmove e2e4", "e2e4"},
        {"bestmove e7e8q ponder a2a1", "e7e8q"},
        {"bestmove   g1f3  ", "g1f3"},
        {"bestmove (none)", nullptr},
        {"bestmove 0000", nullptr},
        {"bestmove xyz", nullptr},
        {"bestmove e2e9", nullptr},
        {"bestmove e7e8k", nullptr},
        {"bestmove", nullptr},
        {"info depth 1 pv e2e4", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const auto move = ParseBestMove(c.line);
        // A missing move prints as "(nothing)" in the failure message instead of stopping the
        // comparison.
        if (c.move)
            EXPECT_EQ(move.value_or("(nothing)"), c.move) << c.line;
        else
            EXPECT_FALSE(move) << c.line;
    }
}

TEST(UciParse, InfoLinesKeepTheLastScoreAndLine) {
    EngineAnswer answer;
    ReadInfoLine("info depth 3 score cp -45 nodes 100 pv g1f3 d7d5 d2d4", answer);
    EXPECT_EQ(answer.centipawns, -45);
    EXPECT_EQ(answer.line, "g1f3 d7d5 d2d4");
    // A mate score clears the centipawns of the earlier cp line, so the answer holds one kind of
    // score.
    ReadInfoLine("info depth 9 score mate 3 pv d1h5 g7g6", answer);
    EXPECT_FALSE(answer.centipawns);
    EXPECT_EQ(answer.mateIn, 3);
    EXPECT_EQ(answer.line, "d1h5 g7g6");
    // Lines with no readable score or pv, or that are not info lines, leave the answer unchanged.
    ReadInfoLine("info string hello score", answer);
    ReadInfoLine("info score cp junk", answer);
    ReadInfoLine("bestmove e2e4", answer);
    EXPECT_EQ(answer.mateIn, 3);
    EXPECT_EQ(answer.line, "d1h5 g7g6");
}

TEST(UciParse, OptionNames) {
    EXPECT_EQ(ParseOptionName("option name Skill Level type spin default 20 min 0 max 20"),
              "Skill Level");
    EXPECT_EQ(ParseOptionName("option name UCI_Elo type spin"), "UCI_Elo");
    // A line that is not an option line gives an empty name.
    EXPECT_EQ(ParseOptionName("id name Stockfish"), "");
}

TEST(UciParse, TheLineAndScoreAreKeptOnlyForTheMovePlayed) {
    const struct {
        const char *move;
        const char *line;
        const char *kept;
        bool scoreKept;
    } cases[] = {
        {"e2e4", "e2e4 e7e5 g1f3", "e2e4 e7e5 g1f3", true},
        {"e2e4", "e2e4", "e2e4", true},
        // A limited strength played another move than its line's.
        {"d2d4", "e2e4 e7e5", "d2d4", false},
        {"e7e8", "e7e8q d7d6", "e7e8", false},
        {"e2e4", "", "e2e4", false},
    };
    for (const auto &c : cases) {
        // Every case starts with a score of 25, so the check shows whether KeepLineOfMove dropped
        // it.
        EngineAnswer answer{c.move, 25, std::nullopt, c.line};
        // A line whose first word is not exactly the move ("e7e8q" for "e7e8"), or an empty line,
        // becomes the move alone and loses the score.
        KeepLineOfMove(answer);
        EXPECT_EQ(answer.line, c.kept) << c.move << " / " << c.line;
        EXPECT_EQ(answer.centipawns.has_value(), c.scoreKept) << c.move << " / " << c.line;
    }
}
