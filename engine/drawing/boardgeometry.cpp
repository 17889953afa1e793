/*
 * Converts between squares and pixel positions of the board control, and works out the control's
 * size when it is resized.
 */
#include "boardgeometry.h"

#include <algorithm>

QPoint BoardGeometry::SquareOrigin(Square sq) const {
    const int file = SquareFile(sq), rank = SquareRank(sq);
    // With White at the bottom, a1 (file 1, rank 1) lands in column 0, row 7; with WhiteOnTop it
    // lands in column 7, row 0.
    const int column = WhiteOnTop ? 8 - file : file - 1;
    const int row = WhiteOnTop ? rank - 1 : 8 - rank;
    return {SizeOfBorder + column * SizeOfSquare, SizeOfBorder + row * SizeOfSquare};
}

Square BoardGeometry::SquareFromPoint(int x, int y) const {
    const int inX = x - SizeOfBorder, inY = y - SizeOfBorder;
    const int area = 8 * SizeOfSquare;
    if (SizeOfSquare < 1 || inX < 0 || inY < 0 || inX >= area || inY >= area)
        return None;
    int column = std::min(inX / SizeOfSquare, 7), row = std::min(inY / SizeOfSquare, 7);
    if (WhiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    // Row 0, column 0 gives Square 1.
    return static_cast<Square>(row * 8 + column + 1);
}

SquareBoard SquareBoardFor(int width, int height, int sizeOfBorder) {
    // For example width 400, height 340 and border 24: the mean 370 less 48 leaves 322, so squares
    // of 40 and a side of 368.
    const int playing = (width + height) / 2 - 2 * sizeOfBorder;
    // A control squeezed below its border would give squares of zero or fewer pixels,
    // which no point could be mapped back from.
    const int sizeOfSquare = std::max(1, playing / 8);
    return {8 * sizeOfSquare + 2 * sizeOfBorder, sizeOfSquare};
}

int ResizeTarget(int x, int y, int minSize, int maxSize) {
    return std::clamp(std::max(x, y), minSize, maxSize);
}
