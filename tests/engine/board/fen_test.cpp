/*
 * Checks that LoadFen fills a TChessBrd from FEN text and that FormatFen writes the board's State
 * back as the same text. It also checks that faulty text is refused with an error naming the
 * fault. The refusal cases start each board from a lone white king on a8, so any partial write by
 * a failed load would show in Position.
 */
#include "fen.h"

#include <gtest/gtest.h>

TEST(Fen, ReadsAndWritesTheBoardState) {
    const std::string texts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        "8/8/8/8/8/8/8/k6K b - - 0 57",
    };
    // Each text must survive a load and a format unchanged, so every field round-trips, the en
    // passant square and both move counters included.
    for (const std::string &text : texts) {
        TChessBrd board;
        std::string error;
        ASSERT_TRUE(LoadFen(board, text, &error)) << error;
        EXPECT_EQ(FormatFen(board.State()), text);
    }
    TChessBrd board;
    // Only four fields are given and no error string. The test expects the load to take effect,
    // with the move number set to 1, though it does not check the return value.
    LoadFen(board, "8/8/8/8/8/8/8/k6K b Kq e3", nullptr);
    EXPECT_FALSE(board.WhiteToMove());
    EXPECT_EQ(board.CastlingAllowed(), WhiteKingSide | BlackQueenSide);
    EXPECT_EQ(board.EnPassant(), E3);
    EXPECT_EQ(board.CurrentMove(), 1);
}

TEST(Fen, MalformedTextNamesTheFaultAndLeavesTheBoard) {
    // Each case pairs a bad text with a fragment its error must contain. Covered: three fields;
    // seven ranks; ranks too short, too long or using a 9; nine ranks; a bad piece, side or
    // castling letter; a repeated castling letter; an en passant square on rank 4; a non-numeric
    // half-move count; a move number of 0 or one that overflows; and an extra field.
    struct Case {
        const char *fen;
        const char *mentions;
    } cases[] = {
        {"", "campos"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "campos"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "8 fileiras"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "\"9\""},
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "fileira 7"},
        {"rnbqkbnr/pppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "fileira 7"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", "mais de 8"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "\"x\""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "lado"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq - 0 1", "roque"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "repete"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1", "en passant"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "meios-lances"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", "número do lance"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999", "número do lance"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "campos"},
    };
    for (const Case &c : cases) {
        TChessBrd board;
        board.SetPosition("K");
        std::string error;
        EXPECT_FALSE(LoadFen(board, c.fen, &error)) << c.fen;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.fen << " -> " << error;
        // A failed load must leave the board exactly as it was set, "K" followed by 63 empty
        // squares, with white still to move.
        EXPECT_EQ(board.Position(), "K" + std::string(63, ' '));
        EXPECT_TRUE(board.WhiteToMove());
    }
}
