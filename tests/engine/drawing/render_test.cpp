#include "boardfixture.h"
#include "boardpainter.h"

#include <QPainter>

namespace {

/// The four border strips beside the playing area of a default board (border 24,
/// squares 40), where the coordinates are written.
struct Strips {
    QRect west{2, 24, 20, 320}, east{346, 24, 20, 320}, north{24, 2, 320, 20},
        south{24, 346, 320, 20};
};

} // namespace

using RenderTest = BoardFixture;

TEST_F(RenderTest, DrawsBorderSquaresAndPieces) {
    const QImage image = Render();
    ASSERT_EQ(image.size(), QSize(368, 368));
    EXPECT_EQ(image.pixelColor(12, 5), QColor(Qt::black)); // border
    // Square corners are left free by the pieces.
    EXPECT_EQ(At(image, view.SquareOrigin(A8), 1, 1), LightSquare);
    EXPECT_EQ(At(image, view.SquareOrigin(B8), 1, 1), DarkSquare);
    EXPECT_EQ(At(image, view.SquareOrigin(H1), 1, 1), LightSquare);
    // Empty squares are plain; occupied ones show their piece.
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(E4), LightSquare), 0);
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(D4), DarkSquare), 0);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(E2), LightSquare), 300);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(E8), LightSquare), 300);
}

TEST_F(RenderTest, WhiteOnTopPutsTheWhitePiecesAtTheTop) {
    auto whiteAgainstBlack = [this](const QImage &image, Square sq) {
        const QRect rect = SquareRect(sq);
        return PixelsOtherThan(image, rect, Qt::black) - PixelsOtherThan(image, rect, Qt::white);
    };
    // The top left square holds a black rook (mostly black) or, turned, a white one.
    EXPECT_LT(whiteAgainstBlack(Render(), A8), 0);
    view.SetWhiteOnTop(true);
    EXPECT_EQ(view.SquareOrigin(H1), QPoint(24, 24));
    EXPECT_GT(whiteAgainstBlack(Render(), H1), 0);
    EXPECT_EQ(At(Render(), QPoint(24, 24), 1, 1), LightSquare); // h1 is light as ever
}

TEST_F(RenderTest, CoordinatesAreWrittenOnTheChosenSides) {
    struct Case {
        CoordSet sides;
        bool west, east, north, south;
    };
    const Case cases[] = {
        {West | South, true, false, false, true}, // the default
        {East, false, true, false, false},
        {North | East, false, true, true, false},
        {0, false, false, false, false},
    };
    const Strips strips;
    for (const Case &c : cases) {
        view.SetDisplayCoords(c.sides);
        const QImage image = Render();
        EXPECT_EQ(PixelsOtherThan(image, strips.west, Qt::black) > 0, c.west) << int(c.sides);
        EXPECT_EQ(PixelsOtherThan(image, strips.east, Qt::black) > 0, c.east) << int(c.sides);
        EXPECT_EQ(PixelsOtherThan(image, strips.north, Qt::black) > 0, c.north) << int(c.sides);
        EXPECT_EQ(PixelsOtherThan(image, strips.south, Qt::black) > 0, c.south) << int(c.sides);
    }
}

TEST_F(RenderTest, CoordinatesAreMirroredWithWhiteOnTop) {
    // The number beside the top row is 8, or 1 when White is on top: compare with the
    // number drawn beside the bottom row.
    view.SetDisplayCoords(West);
    const QRect top(0, 24, 24, 40), bottom(0, 304, 24, 40);
    const QImage normal = Render();
    view.SetWhiteOnTop(true);
    const QImage turned = Render();
    EXPECT_EQ(normal.copy(top), turned.copy(bottom));
    EXPECT_EQ(normal.copy(bottom), turned.copy(top));
    EXPECT_NE(normal.copy(top), normal.copy(bottom));
}

TEST_F(RenderTest, ColoursBitmapsLinesAndFrameFollowTheirSetters) {
    view.SetBorderColor(Qt::blue);
    view.SetSquareColorLight(Qt::yellow);
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    view.SetSquareDark(green);
    view.SetBoardLines(true);
    view.SetLineStyle(QPen(Qt::red, 1));
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(12, 5), QColor(Qt::blue));
    EXPECT_EQ(At(image, view.SquareOrigin(E4), 5, 5), QColor(Qt::yellow));
    EXPECT_EQ(At(image, view.SquareOrigin(D4), 5, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::red));   // outer frame
    EXPECT_EQ(image.pixelColor(23, 100), QColor(Qt::red));  // inner frame
    EXPECT_EQ(image.pixelColor(64, 180), QColor(Qt::red));  // grid line after file a
    EXPECT_EQ(image.pixelColor(180, 184), QColor(Qt::red)); // grid line above rank 4

    QImage stripes(2, 1, QImage::Format_RGB32);
    stripes.setPixelColor(0, 0, Qt::white);
    stripes.setPixelColor(1, 0, Qt::magenta);
    view.SetBorderBitmap(stripes);
    const QImage tiled = Render();
    EXPECT_EQ(tiled.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_EQ(tiled.pixelColor(11, 5), QColor(Qt::magenta));
}

TEST_F(RenderTest, CursorFrameAndLastMoveTintLeaveThePiecesReadable) {
    const QImage plain = Render();
    view.SetCursorSquare(E2);
    view.SetLastMove(E7, E5);
    const QImage marked = Render();
    EXPECT_EQ(At(marked, view.SquareOrigin(E2), 2, 2), BoardPainter::CursorBand());
    EXPECT_EQ(At(marked, view.SquareOrigin(E2), 0, 20), BoardPainter::CursorEdge());
    // The middle of the cursor square, where the piece stands, is untouched.
    const QRect middle = SquareRect(E2).adjusted(8, 8, -8, -8);
    EXPECT_EQ(marked.copy(middle), plain.copy(middle));
    // The last move's squares are tinted, and nothing else changed.
    EXPECT_NE(At(marked, view.SquareOrigin(E5), 20, 20), DarkSquare);
    EXPECT_NE(At(marked, view.SquareOrigin(E7), 1, 1), DarkSquare);
    EXPECT_EQ(marked.copy(SquareRect(D4)), plain.copy(SquareRect(D4)));

    view.SetCursorSquare(None);
    view.SetLastMove(None, None);
    EXPECT_EQ(Render(), plain);
}

TEST_F(RenderTest, ALargerPieceSetStaysInsideItsSquares) {
    view.SetStandardSize(Size80);
    EXPECT_EQ(view.PieceSize(), 80);
    const QImage image = Render();
    // Pawns on rank 2 with 80-pixel cells on 40-pixel squares: rank 3 stays clear.
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(E3), DarkSquare), 0);
    EXPECT_EQ(PixelsOtherThan(image, SquareRect(D3), LightSquare), 0);
    EXPECT_GT(PixelsOtherThan(image, SquareRect(E2), LightSquare), 300);
}

TEST_F(RenderTest, CustomSetsAreUsedWhenAcceptableAndIgnoredOtherwise) {
    QImage sheet(300, 200, QImage::Format_RGB32);
    sheet.fill(Qt::black);                             // black masks: every cell fully covered
    QPainter(&sheet).fillRect(0, 0, 300, 50, Qt::red); // white pieces red
    ASSERT_TRUE(view.SetCustomPieceSet(sheet));
    EXPECT_EQ(view.PieceSize(), 50);
    EXPECT_EQ(At(Render(), view.SquareOrigin(E2), 20, 20), QColor(Qt::red));

    EXPECT_FALSE(view.SetCustomPieceSet(QImage(300, 300, QImage::Format_RGB32)));
    EXPECT_EQ(view.PieceSize(), 50);
    EXPECT_EQ(view.CustomPieceSet().size(), QSize(300, 200));

    EXPECT_TRUE(view.SetCustomPieceSet(QImage()));
    EXPECT_EQ(view.PieceSize(), 40);
    EXPECT_NE(At(Render(), view.SquareOrigin(E2), 20, 20), QColor(Qt::red));
}

TEST_F(RenderTest, APaintRaisesOnPaint) {
    int paints = 0;
    board.OnPaint = [&paints](TChessBrd *sender) {
        EXPECT_NE(sender, nullptr);
        ++paints;
    };
    Render();
    EXPECT_GE(paints, 1);
}

TEST_F(RenderTest, ResizingToAWiderControlMakesTheNextPaintSquare) {
    view.resize(500, 368);
    const QImage image = Render();
    EXPECT_EQ(image.size(), QSize(432, 432));
    EXPECT_EQ(view.SizeOfSquare(), 48);
    EXPECT_EQ(view.SquareOrigin(H1), QPoint(24 + 7 * 48, 24 + 7 * 48));
}

TEST_F(RenderTest, SquareAndBorderSettersSizeTheControl) {
    view.SetSizeOfSquare(60);
    EXPECT_EQ(view.size(), QSize(528, 528));
    EXPECT_EQ(view.SizeOfSquare(), 60);
    view.SetSizeOfBorder(10);
    EXPECT_EQ(view.size(), QSize(500, 500));
    EXPECT_EQ(view.SizeOfSquare(), 60);
    EXPECT_EQ(view.SquareFromPoint(10, 10), A8);
    EXPECT_EQ(view.sizeHint(), QSize(500, 500));
}
