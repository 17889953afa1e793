/*
 * Tests square arithmetic, the SetPosition text format, piece colour lookup, setters that clamp or
 * ignore bad values, InitGame, and the state and history that plain moves record. SetPosition
 * replaces only the 64 squares, rank 8 first. Side to move, en passant and castling keep their
 * earlier values.
 */
#include "chessbrd.h"
#include "playmoves.h"

#include <gtest/gtest.h>

TEST(Square, FunctionsFollowTheBoardNumbering) {
    // Files count 1 to 8 from a, and ranks 1 to 8 upward. SquareAt gives None when either
    // coordinate leaves that range.
    EXPECT_EQ(SquareFile(A8), 1);
    EXPECT_EQ(SquareRank(A8), 8);
    EXPECT_EQ(SquareFile(H1), 8);
    EXPECT_EQ(SquareRank(H1), 1);
    EXPECT_EQ(SquareAt(5, 4), E4);
    EXPECT_EQ(SquareAt(0, 4), None);
    EXPECT_EQ(SquareAt(5, 9), None);
    // a8 and h1 are light squares; a1 and h8 are dark.
    EXPECT_TRUE(IsLightSquare(A8));
    EXPECT_TRUE(IsLightSquare(H1));
    EXPECT_FALSE(IsLightSquare(A1));
    EXPECT_FALSE(IsLightSquare(H8));
}

TEST(Position, SetPositionTexts) {
    const std::string initial = TChessBrd::InitialPosition;
    // The keywords match without regard to case. "init " has a trailing space, so it is no keyword
    // and is read square by square: letters that are no piece become empty, leaving only the
    // knight on b8.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"NEWGAME", initial},
        {"init", initial},
        {"InIt", initial},
        {"init ", std::string(" n") + std::string(62, ' ')},
        {std::string(64, 'P') + "kkkkkk", std::string(64, 'P')},
        {"rnbqkbnrpp", "rnbqkbnrpp" + std::string(54, ' ')},
        {"xK?Z\x01q", " K   q" + std::string(58, ' ')},
        {std::string("Kk\0Q", 4), "Kk" + std::string(62, ' ')},
        {"", std::string(64, ' ')},
    };
    // Text beyond 64 characters is dropped, and shorter text is padded with empty squares. Unknown
    // characters, a control byte included, become empty squares. In the "Kk\0Q" case the Q after
    // the NUL is not placed.
    TChessBrd board;
    for (const Case &c : cases) {
        board.SetPosition(c.text);
        EXPECT_EQ(board.Position(), c.expected) << '"' << c.text << '"';
    }
}

TEST(Position, SetPositionLeavesTheRestOfTheState) {
    TChessBrd board;
    ASSERT_EQ(PlayMoves(board, "e2e4"), 1);
    board.SetPosition("init");
    // SetPosition keeps black to move and the e3 en passant square left by e2e4.
    EXPECT_FALSE(board.WhiteToMove());
    EXPECT_EQ(board.EnPassant(), E3);
}

TEST(Position, PieceColorByCodeRange) {
    TChessBrd board;
    board.SetPosition("KkP p");
    // PieceColor gives 1 for a white piece, 0 for a black one, and −1 for an empty square or a
    // square outside 1..64.
    EXPECT_EQ(board.PieceColor(A8), 1);
    EXPECT_EQ(board.PieceColor(B8), 0);
    EXPECT_EQ(board.PieceColor(C8), 1);
    EXPECT_EQ(board.PieceColor(D8), -1);
    EXPECT_EQ(board.PieceColor(None), -1);
    EXPECT_EQ(board.PieceColor(65), -1);
    EXPECT_EQ(board.PieceColor(-3), -1);
}

TEST(Setters, ClampOrIgnoreOutOfRangeValues) {
    TChessBrd board;
    // Search depth is clamped to 1..8: 0 and −5 become 1, and 12 becomes 8.
    const std::pair<int, int> depths[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {8, 8}, {12, 8}};
    for (auto [written, stored] : depths) {
        board.SetSearchDepth(written);
        EXPECT_EQ(board.SearchDepth(), stored) << written;
    }

    // Only squares on rank 3 or rank 6, and None, are stored. E4, 200, −1 and A5 are ignored, and
    // the previous value stays.
    const std::pair<int, Square> enPassant[] = {
        {E3, E3}, {E4, E3},  {A6, A6}, {H6, H6}, {None, None},
        {H3, H3}, {200, H3}, {-1, H3}, {A5, H3},
    };
    for (auto [written, stored] : enPassant) {
        board.SetEnPassant(written);
        EXPECT_EQ(board.EnPassant(), stored) << written;
    }

    board.SetPromotionPiece('N');
    board.SetPromotionPiece('k');
    board.SetPromotionPiece('\0');
    // 'k' and '\0' are refused, so the earlier 'N' remains.
    EXPECT_EQ(board.PromotionPiece(), 'N');
}

TEST(Setters, InitGameResetsTheGameButNotTheHistory) {
    TChessBrd board;
    PlayMoves(board, "e2e4 e7e5 e1e2");
    board.InitGame();
    EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 1);
    EXPECT_EQ(board.EnPassant(), None);
    EXPECT_EQ(board.CastlingAllowed(), AllCastlingRights);
    // InitGame keeps the history, so white's second move, e1e2, is still recorded.
    ASSERT_NE(board.MoveHistory(2, true), nullptr);
    EXPECT_EQ(board.MoveHistory(2, true)->FromSq, E1);
}

TEST(Moves, PawnStepsUpdateTheState) {
    TChessBrd board;
    ASSERT_EQ(PlayMoves(board, "e2e4"), 1);
    EXPECT_EQ(board.PieceAt(E4), 'P');
    EXPECT_EQ(board.PieceAt(E2), ' ');
    EXPECT_EQ(board.EnPassant(), E3);
    EXPECT_FALSE(board.WhiteToMove());
    // The move number rises only after black's reply: it is 1 after e2e4 and 2 after e7e5.
    EXPECT_EQ(board.CurrentMove(), 1);
    ASSERT_EQ(PlayMoves(board, "e7e5"), 1);
    EXPECT_EQ(board.CurrentMove(), 2);
    EXPECT_EQ(board.EnPassant(), E6);

    const MoveInfo *first = board.MoveHistory(1, true);
    ASSERT_NE(first, nullptr);
    // A history entry stores the position before its move. The slot for white's second move
    // already holds the current position.
    EXPECT_EQ(first->Position, TChessBrd::InitialPosition);
    EXPECT_EQ(first->FromSq, E2);
    EXPECT_EQ(first->ToSq, E4);
    EXPECT_EQ(board.MoveHistory(2, true)->Position, board.Position());
}

TEST(Moves, CapturedCornerRookRemovesTheRightForGood) {
    TChessBrd board;
    board.SetPosition("r      r    k   " + std::string(40, ' ') + "R   K  R");
    // The white rook takes on h8 and goes home; black's other rook then reaches h8.
    ASSERT_EQ(PlayMoves(board, "h1h8 e7e6 h8h1 a8h8"), 4);
    // Capturing on h8 clears black's kingside right, and moving the a8 rook clears the queenside
    // one. The h1 rook's trip clears white's kingside right, and returning to h1 does not restore
    // it.
    EXPECT_FALSE(board.CastlingAllowed() & BlackKingSide);
    EXPECT_FALSE(board.CastlingAllowed() & BlackQueenSide);
    EXPECT_FALSE(board.CastlingAllowed() & WhiteKingSide);
    EXPECT_TRUE(board.CastlingAllowed() & WhiteQueenSide);
}

TEST(Moves, PastTheFirstHistoryTableTheGameIsStillRecorded) {
    // A game's board and a referee's board, without an engine, judge repetition over the
    // whole game.
    for (const TChessBrd::Engine engine : {TChessBrd::Engine::With, TChessBrd::Engine::Without}) {
        TChessBrd board(engine);
        // The game starts at move 255; eight plies cross move 256 and end at move 259.
        board.SetState({TChessBrd::InitialPosition, true, AllCastlingRights, None, 255});
        ASSERT_EQ(PlayMoves(board, "g1f3 g8f6 f3g1 f6g8 b1c3 b8c6 c3b1 c6b8"), 8);
        EXPECT_EQ(board.CurrentMove(), 259);
        ASSERT_NE(board.MoveHistory(257, true), nullptr);
        // The start position occurs after 0, 4 and 8 plies, since only knights moved and returned.
        // That is a threefold repetition, and the board still accepts moves and names it as the
        // reason for a draw claim.
        EXPECT_TRUE(board.IsThreefoldRepetition());
        EXPECT_TRUE(board.IsLegalMove(E2, E4));
        EXPECT_EQ(board.ClaimDraw(), DrawReason::ThreefoldRepetition);
    }
}
