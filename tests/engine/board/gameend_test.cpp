/*
 * Drives TChessBrd through positions that end, or nearly end, a game and compares the events the
 * final move raises, as EventLog records them, with the expected order. Positions are 64-character
 * texts, rank 8 first. The log is attached only after setup, so earlier moves leave no lines.
 * Squares in the log count 1 to 64 from a8, so file f on rank r is (8 − r) × 8 + f.
 */
#include "chessbrd.h"
#include "eventlog.h"
#include "playmoves.h"

#include <gtest/gtest.h>

namespace {

const std::string Empty(8, ' ');

// Every rank text must be eight characters long, or later squares shift into the wrong ranks.
std::string Board(std::initializer_list<std::string> ranks) {
    std::string text;
    for (const std::string &r : ranks)
        text += r;
    return text;
}

} // namespace

TEST(GameEnd, ScholarsMateRaisesCaptureCheckThenMate) {
    TChessBrd board;
    ASSERT_EQ(PlayMoves(board, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6"), 6);
    EventLog log(board);
    ASSERT_TRUE(board.PerformMove(H5, F7));
    // H5 is (8 − 5) × 8 + 8 = 32 and F7 is 1 × 8 + 6 = 14. The capture names the black pawn taken,
    // and Check is raised before Mate.
    const std::vector<std::string> expected = {"LegalMove 32-14", "Capture p", "Check 32-14",
                                               "Mate 32-14", "Paint"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_FALSE(board.SideToMoveHasMove());
}

TEST(GameEnd, CheckWithoutMateHandlerRaisesOnlyTheCheck) {
    TChessBrd board;
    ASSERT_EQ(PlayMoves(board, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6"), 6);
    EventLog log(board);
    board.OnMate = nullptr;
    ASSERT_TRUE(board.PerformMove(H5, F7));
    const std::vector<std::string> expected = {"LegalMove 32-14", "Capture p", "Check 32-14",
                                               "Paint"};
    EXPECT_EQ(log.lines, expected);
    // With no mate handler the board raises the check alone and does not enter its game-end state.
    EXPECT_FALSE(board.InGameEndEvent());
}

TEST(GameEnd, StalemateRaisesStaleMateThenDraw) {
    TChessBrd board;
    // Black king h8; the white queen going to g6 leaves it no move.
    board.SetPosition(
        Board({"       k", Empty, "     K  ", Empty, Empty, Empty, Empty, "      Q "}));
    EventLog log(board);
    // G1 is 63 and G6 is 23. Stalemate is followed by a separate Draw event, and here the board
    // does enter its game-end state.
    ASSERT_TRUE(board.PerformMove(G1, G6));
    const std::vector<std::string> expected = {"LegalMove 63-23", "StaleMate 63-23", "Draw",
                                               "Paint"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(board.InGameEndEvent());
}

TEST(GameEnd, APromotionIsJudgedAsThePieceThePawnBecame) {
    struct Case {
        const char *name;
        std::string position;
        char piece;
        Square from, to;
        std::vector<std::string> expected;
    };
    // Board numbers for the two cases are B7 = 10, A8 = 1, E7 = 13 and E8 = 5. The knight on e8
    // checks the king on g7, but the king can escape, so there is no mate.
    const Case cases[] = {
        // bxa8=Q mates along the eighth rank; as a pawn on a8 it would look like stalemate.
        {"queen mates",
         Board({"r      k", " P      ", "      K ", Empty, Empty, Empty, Empty, Empty}),
         'q',
         B7,
         A8,
         {"LegalMove 10-1", "Capture r", "Check 10-1", "Mate 10-1", "Paint"}},
        {"knight checks",
         Board({Empty, "    P k ", Empty, Empty, Empty, Empty, Empty, "K      R"}),
         'n',
         E7,
         E8,
         {"LegalMove 13-5", "Check 13-5", "Paint"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TChessBrd board;
        board.SetPosition(c.position);
        // The promotion piece is chosen before the move. EventLog sets no OnPromotion handler, so
        // this stored choice is the piece placed.
        board.SetPromotionPiece(c.piece);
        EventLog log(board);
        ASSERT_TRUE(board.PerformMove(c.from, c.to));
        EXPECT_EQ(log.lines, c.expected);
        // Neither promotion may leave a draw reason behind.
        EXPECT_EQ(board.GameDrawReason(), DrawReason::None);
    }
}

TEST(GameEnd, NoMatingMaterialAfterTheLastCapture) {
    // Taking the last knight leaves king and bishop against a lone king and must raise
    // NoMatingMaterial. The other two captures take a black pawn and leave two white minor pieces,
    // so mate is still possible and no such event is expected.
    struct Case {
        const char *name;
        std::string position;
        Square from, to;
        bool raised;
    } cases[] = {
        {"bishop takes the last knight",
         Board({"k       ", Empty, Empty, "    n   ", Empty, Empty, " B      ", "       K"}), B2,
         E5, true},
        {"knight pair against a lone king: mate is possible",
         Board({"k       ", Empty, Empty, "   p    ", Empty, "    N   ", Empty, "      NK"}), E3,
         D5, false},
        {"bishop and knight",
         Board({"k       ", Empty, Empty, "   p    ", Empty, "    N   ", Empty, "      BK"}), E3,
         D5, false},
    };
    for (const Case &c : cases) {
        TChessBrd board;
        board.SetPosition(c.position);
        EventLog log(board);
        ASSERT_TRUE(board.PerformMove(c.from, c.to)) << c.name;
        const bool raised =
            std::find(log.lines.begin(), log.lines.end(), "NoMatingMaterial") != log.lines.end();
        EXPECT_EQ(raised, c.raised) << c.name;
        if (c.raised) {
            const std::vector<std::string> tail = {"NoMatingMaterial", "Draw", "Paint"};
            // When the event is raised, the last three lines must be NoMatingMaterial, Draw and
            // Paint, in that order.
            EXPECT_TRUE(std::equal(tail.begin(), tail.end(), log.lines.end() - 3)) << c.name;
        }
    }
}

TEST(GameEnd, AnEarlierGamesHistoryCausesNoFalseEnd) {
    TChessBrd board;
    // The first game leaves the start position in the history slots of moves 3 and 5.
    ASSERT_EQ(PlayMoves(board, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"), 8);
    // NewGame comes between the games; the second game is then expected to raise nothing beyond
    // LegalMove and Paint lines.
    board.NewGame();
    EventLog log(board);
    ASSERT_EQ(PlayMoves(board, "e2e4 e7e5 d2d4 d7d5"), 4);
    // rfind with start position 0 can only match at index 0, so this acts as a prefix test for
    // "LegalMove".
    for (const std::string &line : log.lines)
        EXPECT_TRUE(line.rfind("LegalMove", 0) == 0 || line == "Paint") << line;
}
