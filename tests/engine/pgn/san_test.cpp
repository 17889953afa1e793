/*
 * Tests standard algebraic notation. FormatSan writes a move without its check mark, CheckMark
 * gives + or # from the position after the move, ParseSan reads text back into a move on a given
 * board, and ParseCoordinateMove reads "e2e4"-style text. The table test runs both directions on
 * each case's position and requires them to agree.
 */
#include "fen.h"
#include "san.h"

#include <gtest/gtest.h>

namespace {

Square SquareNamed(std::string_view name) {
    // 'a' gives file 1 and the digit gives the rank. It is used only with two-character names
    // written in this file.
    return SquareAt(name[0] - 'a' + 1, name[1] - '0');
}

struct SanCase {
    const char *fen;
    const char *move; ///< "e7e8q": from, to, promotion
    const char *san;  ///< with its check mark
};

class SanTable : public testing::TestWithParam<SanCase> {};

TEST_P(SanTable, WritesAndReadsTheMove) {
    const SanCase &c = GetParam();
    TChessBrd board;
    std::string error;
    ASSERT_TRUE(LoadFen(board, c.fen, &error)) << error;
    const std::optional<BoardMove> coordinates = ParseCoordinateMove(c.move);
    ASSERT_TRUE(coordinates) << c.move;
    const BoardMove move = *coordinates;

    // The SAN is written before the move is played, because disambiguation and captures depend on
    // the position before it.
    const std::string san = FormatSan(board, move);
    const std::optional<BoardMove> read = ParseSan(board, c.san, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, move);
    ASSERT_TRUE(PlayBoardMove(board, move));
    // The check mark is added only after the move is played, since check and mate are known only
    // in the position that follows.
    EXPECT_EQ(san + CheckMark(board), c.san);
}

const SanCase sanCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
    // Two knights reach d2: the file tells them apart.
    {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"},
    // Two rooks on one file: the rank tells them apart.
    {"4k3/R7/8/8/8/8/8/R3K3 w - - 0 1", "a1a4", "R1a4"},
    // Three queens reach d4, one on the mover's file and one on its rank: both are needed.
    {"7Q/1k6/8/8/Q6Q/8/8/K7 w - - 0 1", "h4d4", "Qh4d4"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", "b8=Q+"},
    {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", "b7a8n", "bxa8=N"},
    {"4k3/8/8/8/8/8/6p1/4K3 b - - 0 1", "g2g1n", "g1=N"},
    {"rnbqkbnr/pppp1ppp/8/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq - 0 1", "d1h5", "Qh5"},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", "h5f7", "Qxf7#"},
};
INSTANTIATE_TEST_SUITE_P(Moves, SanTable, testing::ValuesIn(sanCases));

// The board has a pawn on b7 and both sides able to castle. The cases show zeros for castling,
// suffixes, promotion without =, a lower-case promotion piece, a fully written origin square, and
// bxa8 with no piece becoming a queen.
TEST(ParseSan, AcceptsTheUsualVariants) {
    TChessBrd board;
    std::string error;
    ASSERT_TRUE(LoadFen(board, "r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", &error));
    const struct {
        const char *text;
        BoardMove move;
    } cases[] = {
        {"0-0", {E1, G1, 0}},     {"O-O-O!?", {E1, C1, 0}}, {"b8Q", {B7, B8, 'q'}},
        {"b8=r+", {B7, B8, 'r'}}, {"bxa8", {B7, A8, 'q'}},  {"Ra1b1", {A1, B1, 0}},
        {"Kf1", {E1, F1, 0}},
    };
    for (const auto &c : cases) {
        const std::optional<BoardMove> move = ParseSan(board, c.text, &error);
        ASSERT_TRUE(move) << c.text << ": " << error;
        EXPECT_EQ(*move, c.move) << c.text;
    }
}

// Both knights reach d2, so Nd2 is ambiguous. No knight reaches d4, there is no rook to castle
// with, there is no pawn for e4, and =Q after a knight move is not recognised at all.
TEST(ParseSan, RefusesWithAReason) {
    TChessBrd board;
    std::string error;
    ASSERT_TRUE(LoadFen(board, "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", &error));
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"Nd2", "lance ambíguo \"Nd2\""},
        {"Nd4", "lance ilegal \"Nd4\""},
        {"O-O", "lance ilegal \"O-O\""},
        {"e4", "lance ilegal \"e4\""},
        {"Zz9", "lance não reconhecido \"Zz9\""},
        {"N", "lance não reconhecido \"N\""},
        {"Nf3=Q", "lance não reconhecido \"Nf3=Q\""},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(ParseSan(board, c.text, &error)) << c.text;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(ParseCoordinateMove, ReadsSquaresAndAPromotionAndNothingElse) {
    EXPECT_EQ(ParseCoordinateMove("a1h8"), (BoardMove{SquareNamed("a1"), SquareNamed("h8"), 0}));
    EXPECT_EQ(ParseCoordinateMove("b7b8n"), (BoardMove{SquareNamed("b7"), SquareNamed("b8"), 'n'}));
    // Refused: too short, a trailing space, an unknown or upper-case promotion letter, upper-case
    // squares, files or ranks off the board, extra letters and plain words.
    for (const char *text :
         {"", "e2e", "e2e4 ", "e7e8x", "e7e8Q", "i2e4", "e0e4", "e2e9", "E2E4", "e7e8qq", "(none)"})
        EXPECT_FALSE(ParseCoordinateMove(text)) << '"' << text << '"';
}

} // namespace
