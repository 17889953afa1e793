/*
 * Checks how a board move is animated and drawn on the view. The fixture's pacer records each
 * slide, every point the piece is drawn at and each delay it waits. Render gives the finished
 * picture, which is read square by square against the empty-square colours. Each test plays a move
 * through the board, then compares the recorded path and the pixel counts.
 */
#include "boardfixture.h"
#include "fen.h"

#include <set>

using SlideTest = BoardFixture;

TEST_F(SlideTest, AKnightMoveSlidesInAnLHorizontalLegFirst) {
    ASSERT_TRUE(board.MakeMove(G1, F3));
    ASSERT_EQ(pacer.slides, 1);
    const QPoint from = view.SquareOrigin(G1), to = view.SquareOrigin(F3);
    // The knight moves one file and two ranks on 40-pixel squares, so the path is 40 horizontal
    // points, then 80 vertical ones, plus the starting point.
    ASSERT_EQ(pacer.steps.size(), 40u + 80u + 1u);
    EXPECT_EQ(pacer.steps.front(), from);
    // Point 40 is the corner of the L: it already has the destination's x but still the origin's
    // y, which shows the horizontal leg runs first.
    EXPECT_EQ(pacer.steps[40], QPoint(to.x(), from.y()));
    EXPECT_EQ(pacer.steps.back(), to);
    // The piece arrived: g1 empty, f3 with the knight.
    const QImage image = Render();
    // No pixel other than the dark square colour means g1 was redrawn empty. More than 300 on f3
    // means a piece image now covers that square.
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(G1), DarkSquare), 0);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(F3), LightSquare), 300);
}

TEST_F(SlideTest, EachStepWaitsTheAnimationDelay) {
    view.SetAnimationDelay(3);
    ASSERT_TRUE(board.MakeMove(E2, E4));
    // e2 to e4 is 80 pixels straight up, so there are 80 steps plus the start, and the set of
    // delays must hold only the configured 3.
    ASSERT_EQ(pacer.delays.size(), 81u);
    EXPECT_EQ(std::set<int>(pacer.delays.begin(), pacer.delays.end()), std::set<int>{3});
}

TEST_F(SlideTest, NoSlideWhenAnimationIsOff) {
    view.SetAnimateMoves(false);
    // Turning animation off on the view must reach the board's flag, since the board then places
    // the piece without any slide.
    EXPECT_FALSE(board.AnimateMoves);
    ASSERT_TRUE(board.MakeMove(E2, E4));
    EXPECT_EQ(pacer.slides, 0);
    EXPECT_GT(PixelsOtherThan(Render(), SquareRect(E4), LightSquare), 300);
}

TEST_F(SlideTest, CastlingRedrawsTheRookSquaresToo) {
    std::string error;
    ASSERT_TRUE(LoadFen(board, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", &error)) << error;
    ASSERT_TRUE(board.MakeMove(E1, G1));
    const QImage image = Render();
    // After O-O, h1 and e1 must be bare and f1 and g1 occupied. If only the king's squares were
    // redrawn, the rook would still show on h1.
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(H1), LightSquare), 0);
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(E1), DarkSquare), 0);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(F1), LightSquare), 300);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(G1), DarkSquare), 300);
}

TEST_F(SlideTest, AViewDetachesItselfAndTheBoardPlaysOnWithoutIt) {
    TChessBrd alone;
    {
        ChessBoardView shown(alone, &window, &pacer);
        EXPECT_EQ(alone.View(), &shown);
    }
    // Destroying the view clears the board's pointer to it, so the next move does not reach a view
    // that no longer exists.
    EXPECT_EQ(alone.View(), nullptr);
    EXPECT_TRUE(alone.MakeMove(E2, E4));
}

TEST_F(SlideTest, ASmallerSetIsCentredOnItsSquaresWhileSlidingToo) {
    view.SetStandardSize(Size32);
    ASSERT_TRUE(board.MakeMove(E2, E4));
    // A 32-pixel piece on a 40-pixel square is offset by (40 - 32) / 2 = 4 on each axis, both at
    // the start and at the end of the slide.
    EXPECT_EQ(pacer.steps.front(), view.SquareOrigin(E2) + QPoint(4, 4));
    EXPECT_EQ(pacer.steps.back(), view.SquareOrigin(E4) + QPoint(4, 4));
    // A 4-pixel ring of the square stays clear around the 32-pixel pawn.
    const QImage image = Render();
    const QRect e4 = SquareRect(E4);
    // Equal counts for the whole square and the square shrunk by 4 on each side mean no piece
    // pixel falls in the border ring.
    EXPECT_EQ(PixelsOtherThan(image, e4, LightSquare),
              PixelsOtherThan(image, e4.adjusted(4, 4, -4, -4), LightSquare));
    EXPECT_GT(PixelsOtherThan(image, e4, LightSquare), 150);
}
