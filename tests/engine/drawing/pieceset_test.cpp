/*
 * Tests cutting a six-by-four piece sheet into twelve transparent piece images. Image rows give
 * the colour and mask rows decide where a piece is opaque. The tests cover the built-in sheets,
 * sheets cut short at their edge, which custom sheets are accepted, and scaling down to a smaller
 * square. Cut must run before ForLetter, PieceSize or FitTo are read.
 */
#include "pieceset.h"

#include <gtest/gtest.h>
#include <string>

namespace {

/// A sheet whose image rows are one colour and whose mask rows cover the left half of
/// every cell.
QImage HalfCoveredSheet(int side, QColor white, QColor black) {
    // Rows 0 and 2 are filled with the white and black colours, and the odd rows are masks. Each
    // mask is black in the left half of every cell and white in the right half.
    QImage sheet(6 * side, 4 * side, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y) {
        const int row = y / side;
        for (int x = 0; x < sheet.width(); ++x) {
            QColor colour = row == 0 ? white : black;
            if (row % 2 == 1)
                colour = x % side < side / 2 ? Qt::black : Qt::white;
            sheet.setPixelColor(x, y, colour);
        }
    }
    return sheet;
}

// Only fully opaque pixels, with alpha 255, are counted; partly transparent ones are not.
int OpaquePixels(const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

} // namespace

// Each sheet is six cells wide and four high, so the piece size is height/4, for example 160/4 =
// 40 for SET40. Each of the twelve letters must give an image more than a fifth opaque with a
// transparent top left corner, and any other letter gives null.
TEST(PieceSet, EveryBuiltInSetHasItsSizeAndTwelveDrawnPieces) {
    struct Case {
        StandardSet set;
        const char *resource;
        int width, height;
    };
    const Case cases[] = {
        {Size16, "SET16", 94, 64},
        {Size32, "SET32", 192, 128},
        {Size40, "SET40", 240, 160},
        {Size64, "SET64", 384, 256},
        {Size80, "SET80", 480, 320},
        {SizeCm36, "SETCM36", 216, 144},
        {SizeTessel40, "SETTESSEL40", 240, 160},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(std::string(StandardSetResource(c.set)), c.resource);
        const QImage sheet = LoadStandardSet(c.set);
        ASSERT_EQ(sheet.size(), QSize(c.width, c.height)) << c.resource;
        PieceImages pieces;
        pieces.Cut(sheet);
        EXPECT_EQ(pieces.PieceSize(), c.height / 4);
        for (char letter : std::string("PNBRQKpnbrqk")) {
            const QImage *image = pieces.ForLetter(letter);
            ASSERT_NE(image, nullptr) << c.resource << " " << letter;
            EXPECT_EQ(image->size(), QSize(c.height / 4, c.height / 4));
            // A piece covers a good part of its cell and leaves the corners to the square.
            EXPECT_GT(OpaquePixels(*image), image->width() * image->height() / 5)
                << c.resource << " " << letter;
            EXPECT_EQ(qAlpha(image->pixel(0, 0)), 0) << c.resource << " " << letter;
        }
        EXPECT_EQ(pieces.ForLetter('x'), nullptr);
        EXPECT_EQ(pieces.ForLetter(' '), nullptr);
        EXPECT_EQ(pieces.ForLetter('\0'), nullptr);
    }
}

// Six cells of 16 need 96 pixels, but this sheet has 94. The king cells start at 5*16 = 80 and
// have only 14 columns, so columns 14 and 15 must stay transparent.
TEST(PieceSet, CellsBeyondTheSheetEdgeStayTransparent) {
    // The 16-pixel sheet is 94 wide: its king cells lack their last two columns.
    PieceImages pieces;
    pieces.Cut(LoadStandardSet(Size16));
    for (char king : {'K', 'k'})
        for (int y = 0; y < 16; ++y)
            for (int x = 14; x < 16; ++x)
                EXPECT_EQ(qAlpha(pieces.ForLetter(king)->pixel(x, y)), 0) << king;
}

// Pixel (2,5) lies under the black left half of the mask and takes the row's colour. Pixel (7,5)
// lies under the white right half and stays transparent.
TEST(PieceSet, MasksMakeThePieceOpaqueWhereBlack) {
    PieceImages pieces;
    pieces.Cut(HalfCoveredSheet(10, Qt::red, Qt::blue));
    const QImage *whitePawn = pieces.ForLetter('P');
    const QImage *blackKing = pieces.ForLetter('k');
    ASSERT_TRUE(whitePawn && blackKing);
    EXPECT_EQ(whitePawn->pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(blackKing->pixelColor(2, 5), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(whitePawn->pixel(7, 5)), 0);
    EXPECT_EQ(qAlpha(blackKing->pixel(7, 5)), 0);
}

// A sheet is accepted when it divides into six by four whole, equal cells: 300x200 gives cells of
// 50, and 6x4 gives cells of 1. 94x64 is refused because 64/4 = 16 would need a width of 96. 3x2
// would need half-pixel cells, 300x300 has the wrong shape, and a null image is refused.
TEST(PieceSet, CustomSheetsMustHoldSixByFourCells) {
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {300, 200, true}, {240, 160, true}, {6, 4, true},  {300, 300, false},
        {94, 64, false},  {3, 2, false},    {0, 0, false},
    };
    for (const Case &c : cases) {
        const QImage sheet = c.width ? QImage(c.width, c.height, QImage::Format_RGB32) : QImage();
        EXPECT_EQ(IsAcceptablePieceSet(sheet), c.accepted) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(IsUsableBitmap(QImage()));
    EXPECT_TRUE(IsUsableBitmap(QImage(1, 1, QImage::Format_RGB32)));
}

// PieceSize stays at the cut size of 80, while DrawSize follows FitTo. FitTo scales down only:
// asking for 100 gives 80. After the earlier fit to 60, the images come back at 80, so each fit
// starts from the original cut.
TEST(PieceSet, ALargerSetIsScaledDownToTheSquares) {
    PieceImages pieces;
    pieces.Cut(LoadStandardSet(Size80));
    pieces.FitTo(60);
    EXPECT_EQ(pieces.PieceSize(), 80);
    EXPECT_EQ(pieces.DrawSize(), 60);
    EXPECT_EQ(pieces.ForLetter('Q')->size(), QSize(60, 60));
    pieces.FitTo(100);
    EXPECT_EQ(pieces.DrawSize(), 80);
    EXPECT_EQ(pieces.ForLetter('Q')->size(), QSize(80, 80));
}
