/*
 * Tests the pure geometry helpers: mapping pixels to squares and back with and without White on
 * top, sizing a square board from a control's width and height, clamping a resize target, and the
 * rule for accepting a dropped piece. The helpers need no widget, so each case runs on a fresh
 * BoardGeometry or on plain numbers.
 */
#include "boardgeometry.h"
#include "droprule.h"

#include <gtest/gtest.h>

// Trace (185,185): (185-24)/40 = 4 gives column e and the fifth row from the top, rank 4, so the
// square is E4. With White on top, the files and ranks run backwards, giving D5. Pixel 63 is the
// last of the first square and 64 the first of the second; 343 is 24+320-1, the last pixel of the
// playing area.
TEST(Geometry, SquareFromPointWithAndWithoutWhiteOnTop) {
    struct Case {
        int x, y;
        Square bottomWhite, topWhite;
    };
    // Default geometry: border 24, squares 40, the playing area from 24 to 343.
    const Case cases[] = {
        {24, 24, A8, H1},      {25, 25, A8, H1},       {343, 343, H1, A8},
        {343, 24, H8, A1},     {24, 343, A1, H8},      {185, 185, E4, D5},
        {63, 63, A8, H1},      {64, 64, B7, G2},       {23, 100, None, None},
        {100, 23, None, None}, {344, 100, None, None}, {100, 344, None, None},
        {0, 0, None, None},    {-5, 30, None, None},
    };
    for (const Case &c : cases) {
        BoardGeometry geometry;
        EXPECT_EQ(geometry.SquareFromPoint(c.x, c.y), c.bottomWhite) << c.x << "," << c.y;
        geometry.WhiteOnTop = true;
        EXPECT_EQ(geometry.SquareFromPoint(c.x, c.y), c.topWhite) << c.x << "," << c.y;
    }
}

// E2 lies in column 4 and row 6, so its corner is 24+4*40 = 184 and 24+6*40 = 264. Turned, it lies
// in column 3 and row 1, giving 144 and 64.
TEST(Geometry, SquareOriginIsMirroredWithWhiteOnTop) {
    BoardGeometry geometry;
    EXPECT_EQ(geometry.SquareOrigin(A8), QPoint(24, 24));
    EXPECT_EQ(geometry.SquareOrigin(H1), QPoint(304, 304));
    EXPECT_EQ(geometry.SquareOrigin(E2), QPoint(184, 264));
    geometry.WhiteOnTop = true;
    EXPECT_EQ(geometry.SquareOrigin(H1), QPoint(24, 24));
    EXPECT_EQ(geometry.SquareOrigin(A8), QPoint(304, 304));
    EXPECT_EQ(geometry.SquareOrigin(E2), QPoint(144, 64));
    // Every square maps back to itself through its corner.
    for (bool flipped : {false, true}) {
        geometry.WhiteOnTop = flipped;
        // The loop treats the Square values from A8 to H1 as one contiguous run.
        for (int sq = A8; sq <= H1; ++sq) {
            const QPoint corner = geometry.SquareOrigin(Square(sq));
            EXPECT_EQ(geometry.SquareFromPoint(corner.x(), corner.y()), sq);
        }
    }
}

// The side comes from the mean of width and height. Trace 500x368: the mean is 434, minus two
// borders of 24 leaves 386, and 386/8 = 48.25 rounds down to 48, so the side is 8*48+48 = 432. For
// 371x368 the mean 369 leaves 321, which gives squares of 40. For 0x0 the size would be negative,
// so it is held at one pixel, giving 8+48 = 56.
TEST(Geometry, TheBoardIsAlwaysSquareAndSizedFromTheMean) {
    struct Case {
        int width, height, border, side, sizeOfSquare;
    };
    const Case cases[] = {
        {368, 368, 24, 368, 40},                          // the default board
        {500, 368, 24, 432, 48},                          // only the width set to 500
        {528, 528, 24, 528, 60}, {371, 368, 24, 368, 40}, // cut down to whole squares
        {100, 100, 0, 96, 12},   {0, 0, 24, 56, 1}, // squeezed to nothing: squares keep one pixel
    };
    for (const Case &c : cases) {
        const SquareBoard board = SquareBoardFor(c.width, c.height, c.border);
        EXPECT_EQ(board.side, c.side) << c.width << "x" << c.height;
        EXPECT_EQ(board.sizeOfSquare, c.sizeOfSquare) << c.width << "x" << c.height;
    }
}

// ResizeTarget takes the larger of the two coordinates and clamps it to the limits. With (5,5) the
// larger value, 5, is raised to the minimum of 100.
TEST(Geometry, ResizeTargetIsTheLargerCoordinateWithinTheLimits) {
    EXPECT_EQ(ResizeTarget(600, 30, 100, 1000), 600);
    EXPECT_EQ(ResizeTarget(30, 450, 100, 1000), 450);
    EXPECT_EQ(ResizeTarget(5, 5, 100, 1000), 100);
    EXPECT_EQ(ResizeTarget(2000, 3, 100, 1000), 1000);
}

// A drop is accepted only while the engine is not thinking, and then only on a legal square or
// back on the origin E2. A drop on None is refused. While the engine thinks, even the origin is
// refused.
TEST(DropRule, AcceptsLegalSquaresAndTheOriginOnlyWhileTheEngineRests) {
    struct Case {
        bool thinking;
        Square over;
        bool legal, accepted;
    };
    const Case cases[] = {
        {false, E4, true, true},     {false, E5, false, false}, {false, E2, false, true},
        {false, None, false, false}, {true, E4, true, false},   {true, E2, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DropAccepted(c.thinking, E2, c.over, c.legal), c.accepted)
            << c.thinking << " " << int(c.over);
}
