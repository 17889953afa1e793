/*
 * Tests move legality and execution in TChessBrd: refused square numbers and pieces, the
 * conditions for castling, en passant including a pin along the rank, the choice of promotion
 * piece, and boards missing a king. Positions are 64-character texts from rank 8 down, and
 * EventLog records the events each move raises. Squares count from a8 = 1 to h1 = 64.
 */
#include "chessbrd.h"
#include "eventlog.h"
#include "playmoves.h"

#include <gtest/gtest.h>

namespace {

// Returns its argument unchanged; Board passes every rank text through it.
std::string Rank(const std::string &eight) {
    return eight;
}

/// A position text built from eight rank texts, rank 8 first.
std::string Board(std::initializer_list<std::string> ranks) {
    std::string text;
    for (const std::string &r : ranks)
        text += Rank(r);
    return text;
}

} // namespace

TEST(Legality, RefusesOutOfRangeWrongSideAndOwnPieces) {
    TChessBrd board;
    const std::pair<int, int> refused[] = {
        {0, E4}, {E2, 0}, {65, E4}, {E2, 200}, {-1, 5}, {E7, E5}, {E2, E5}, {D1, D2}, {E4, E5},
    };
    // The refused pairs cover squares outside 1..64 (0, 65, 200, −1), a black pawn moved while
    // white is to move, a pawn stepping three squares, a move onto one's own piece, and a move
    // from the empty e4.
    for (auto [from, to] : refused)
        EXPECT_FALSE(board.IsLegalMove(from, to)) << from << "-" << to;
    // PerformMove with square 99 must fail without touching the position. The later G1F3 check
    // shows the board still accepts moves.
    EXPECT_FALSE(board.PerformMove(static_cast<Square>(99), E4));
    EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
    EXPECT_TRUE(board.IsLegalMove(G1, F3));
}

TEST(Legality, IllegalMoveRaisesNothingAndChangesNothing) {
    TChessBrd board;
    EventLog log(board);
    // An illegal MakeMove raises no event at all, not even OnIllegalMove, and leaves both side and
    // position as they were.
    EXPECT_FALSE(board.MakeMove(E2, E5));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
    EXPECT_TRUE(board.WhiteToMove());
}

TEST(Castling, ThroughCheckOrWithoutTheRookIsIllegal) {
    TChessBrd board;
    const std::string empty(8, ' ');
    // A black rook on f8 attacks f1.
    board.SetPosition(Board({"k    r  ", empty, empty, empty, empty, empty, empty, "R   K  R"}));
    // Kingside castling crosses f1, which the f8 rook attacks. Queenside castling crosses d1 and
    // c1, which nothing attacks.
    EXPECT_FALSE(board.IsLegalMove(E1, G1));
    EXPECT_TRUE(board.IsLegalMove(E1, C1));

    board.SetPosition(Board({"k       ", empty, empty, empty, empty, empty, empty, "R   K   "}));
    // SetPosition keeps the castling flags, so the kingside right is still set. The move is
    // refused because h1 holds no rook.
    EXPECT_TRUE(board.CastlingAllowed() & WhiteKingSide);
    EXPECT_FALSE(board.IsLegalMove(E1, G1));

    // In check: no castling either way.
    board.SetPosition(Board({"k   r   ", empty, empty, empty, empty, empty, empty, "R   K  R"}));
    // The e8 rook checks the king on e1, so neither castle is allowed.
    EXPECT_FALSE(board.IsLegalMove(E1, G1));
    EXPECT_FALSE(board.IsLegalMove(E1, C1));
}

TEST(Castling, MovesTheRookAndCanGiveCheck) {
    TChessBrd board;
    const std::string empty(8, ' ');
    board.SetPosition(Board({"     k  ", empty, empty, empty, empty, empty, empty, "    K  R"}));
    EventLog log(board);
    // E1 is 61 and G1 is 63. The events use the king's squares, and Castle is raised before the
    // check that the f1 rook gives the king on f8.
    ASSERT_TRUE(board.PerformMove(E1, G1));
    EXPECT_EQ(board.PieceAt(F1), 'R');
    EXPECT_EQ(board.PieceAt(H1), ' ');
    EXPECT_EQ(board.PieceAt(G1), 'K');
    const std::vector<std::string> expected = {"LegalMove 61-63", "Castle 61-63", "Check 61-63",
                                               "Paint"};
    EXPECT_EQ(log.lines, expected);
    // Castling clears both of white's rights, not only the side used.
    EXPECT_EQ(board.CastlingAllowed() & (WhiteKingSide | WhiteQueenSide), 0);
}

TEST(EnPassant, CaptureRaisesOnCaptureWithTheTakenPawn) {
    TChessBrd board;
    ASSERT_EQ(PlayMoves(board, "e2e4 a7a6 e4e5 d7d5"), 4);
    EventLog log(board);
    // E5 is 29 and D6 is 20. OnCapture names the black pawn removed from d5, although d6 itself
    // was empty.
    ASSERT_TRUE(board.PerformMove(E5, D6));
    EXPECT_EQ(board.PieceAt(D5), ' ');
    EXPECT_EQ(board.PieceAt(D6), 'P');
    const std::vector<std::string> expected = {"LegalMove 29-20", "Capture p", "Paint"};
    EXPECT_EQ(log.lines, expected);
    // The en passant square is cleared once the capture is made.
    EXPECT_EQ(board.EnPassant(), None);
}

TEST(EnPassant, BlackCaptureAndTheRankPin) {
    TChessBrd board;
    const std::string empty(8, ' ');
    // Black pawn d4, white pawn arrives on e4; a white rook on h4 pins along the rank.
    board.SetPosition(
        Board({"    k   ", empty, empty, empty, "   p   R", "        ", "    P   ", "    K   "}));
    board.SetWhiteToMove(true);
    // The double step sets e3 as the en passant square. Black's d4 pawn may take there because its
    // king, on e8, is not on rank 4.
    ASSERT_TRUE(board.PerformMove(E2, E4));
    EXPECT_EQ(board.EnPassant(), E3);
    EXPECT_TRUE(board.IsLegalMove(D4, E3));

    board.SetPosition(
        Board({"        ", empty, empty, empty, "k  pP  R", empty, empty, "    K   "}));
    board.SetWhiteToMove(false);
    board.SetEnPassant(E3);
    // Taking en passant would clear both d4 and e4 from rank 4 and open the rank between the king
    // on a4 and the rook on h4. So only the capture is refused, and the plain step stays legal.
    EXPECT_FALSE(board.IsLegalMove(D4, E3));
    EXPECT_TRUE(board.IsLegalMove(D4, D3));
}

TEST(Promotion, WithoutHandlerAQueenWithHandlerItsChoiceWhichStays) {
    const std::string empty(8, ' ');
    const std::string position =
        Board({"       k", "P       ", empty, empty, empty, empty, "       p", "K       "});
    TChessBrd board;
    board.SetPosition(position);
    ASSERT_TRUE(board.PerformMove(A7, A8));
    EXPECT_EQ(board.PieceAt(A8), 'Q');

    board.SetPosition(position);
    // The first promotion left black to move, so white's turn is set again.
    board.SetWhiteToMove(true);
    std::vector<std::string> order;
    board.OnLegalMove = [&](TChessBrd *, Square, Square) { order.push_back("legal"); };
    board.OnPromotion = [&](TChessBrd *, Square from, Square to, char &piece) {
        EXPECT_EQ(from, A7);
        EXPECT_EQ(to, A8);
        // The handler is offered the current promotion piece in lowercase and may overwrite it;
        // answering 'n' places a white knight.
        EXPECT_EQ(piece, 'q');
        piece = 'n';
        order.push_back("promotion");
    };
    ASSERT_TRUE(board.PerformMove(A7, A8));
    EXPECT_EQ(board.PieceAt(A8), 'N');
    // OnLegalMove fires before OnPromotion.
    EXPECT_EQ(order, (std::vector<std::string>{"legal", "promotion"}));

    board.OnPromotion = nullptr;
    // With the handler removed, black's promotion uses the knight chosen last, so the handler's
    // answer stays as the board's promotion piece.
    ASSERT_TRUE(board.PerformMove(H2, H1));
    EXPECT_EQ(board.PieceAt(H1), 'n');
}

TEST(Promotion, AHandlerAnswerThatIsNoPieceKeepsThePrevious) {
    TChessBrd board;
    const std::string empty(8, ' ');
    board.SetPosition(
        Board({"       k", "P       ", empty, empty, empty, empty, empty, "K       "}));
    // A king is no valid promotion piece, so the answer is ignored and the default queen is
    // placed.
    board.OnPromotion = [](TChessBrd *, Square, Square, char &piece) { piece = 'K'; };
    ASSERT_TRUE(board.PerformMove(A7, A8));
    EXPECT_EQ(board.PieceAt(A8), 'Q');
}

TEST(MissingKings, NoBlackKingMeansEveryWhiteMoveMates) {
    TChessBrd board;
    const std::string empty(8, ' ');
    board.SetPosition(Board({"p       ", empty, empty, empty, empty, empty, empty, "K      R"}));
    EventLog log(board);
    // H1 is 64 and H2 is 56. With no black king on the board, this quiet rook move is reported as
    // both check and mate.
    ASSERT_TRUE(board.PerformMove(H1, H2));
    const std::vector<std::string> expected = {"LegalMove 64-56", "Check 64-56", "Mate 64-56",
                                               "Paint"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(board.InGameEndEvent());

    board.SetPosition(Board({"k      r", empty, empty, empty, empty, empty, empty, "       P"}));
    // White has no king here, so the h8 rook bearing on h1 is not reported as check; black is not
    // in check either. The from and to squares are the same.
    EXPECT_FALSE(board.WhiteInCheckAfter(H1, H1));
    EXPECT_FALSE(board.BlackInCheckAfter(H1, H1));
}
