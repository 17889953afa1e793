/*
 * Checks how board squares, numbered 1 to 64, map to single characters, the position text built
 * from those characters, and how a move is read as a pair of them.
 */
#include "squarealphabet.h"

#include <gtest/gtest.h>

TEST(SquareAlphabet, WritesEachSquareByItsPlaceWithXBeforeW) {
    EXPECT_EQ(SquareAlphabet.size(), 66u);
    EXPECT_EQ(SquareLetter(1), '0');
    EXPECT_EQ(SquareLetter(10), '9');
    EXPECT_EQ(SquareLetter(11), 'a');
    EXPECT_EQ(SquareLetter(33), 'x');
    EXPECT_EQ(SquareLetter(34), 'w');
    EXPECT_EQ(SquareLetter(37), 'A');
    EXPECT_EQ(SquareLetter(63), '\\');
    EXPECT_EQ(SquareLetter(64), '.');
    // Places outside 1 to 64 give a blank, and characters outside the alphabet read back as square
    // 0.
    EXPECT_EQ(SquareLetter(0), ' ');
    EXPECT_EQ(SquareLetter(65), ' ');
    for (int square = 1; square <= 64; ++square)
        EXPECT_EQ(SquareOfLetter(SquareLetter(square)), square);
    EXPECT_EQ(SquareOfLetter(')'), 0);
    EXPECT_EQ(SquareOfLetter('#'), 0);
}

TEST(SquareAlphabet, EncodesTheStartPosition) {
    EXPECT_EQ(EncodePosition("rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR"),
              "07#16#25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#");
    // An empty board gives only the twelve '#' marks, so a group with no square still has its
    // mark.
    EXPECT_EQ(EncodePosition(std::string(64, ' ')), "############");
}

TEST(SquareAlphabet, DecodesSquarePairs) {
    struct Case {
        std::string text;
        int from, to;
    } cases[] = {
        {"QA", 53, 37}, // E2 E4
        {"07x", 1, 8},  {".\\", 64, 63}, {"0", 0, 0}, {"", 0, 0}, {"#Q", 0, 53}, {"()", 0, 0},
    };
    for (const Case &c : cases) {
        // Only the first two characters count, so "07x" ignores the 'x'. Fewer than two gives 0,
        // 0, and an unknown character zeroes only its own half, as "#Q" shows.
        const SquarePair pair = DecodeSquarePair(c.text);
        EXPECT_EQ(pair.from, c.from) << c.text;
        EXPECT_EQ(pair.to, c.to) << c.text;
    }
    // Squares run eight to a rank, so E2 at 53 and E4 at 37 differ by 16. A square outside 1 to 64
    // gives empty text.
    EXPECT_EQ(MoveTextOf(53, 37), "E2E4");
    EXPECT_EQ(MoveTextOf(0, 37), "");
    EXPECT_EQ(MoveTextOf(53, 65), "");
}
