#pragma once

#include "square.h"

#include <QPoint>

/// Where the squares lie inside the board control: a border of SizeOfBorder pixels around
/// 8 x 8 squares of SizeOfSquare pixels, White at the bottom unless WhiteOnTop.
struct BoardGeometry {
    int SizeOfSquare = 40;
    int SizeOfBorder = 24;
    bool WhiteOnTop = false;

    /// Width and height of the whole control: 8 squares and a border on each side.
    int Side() const { return 8 * SizeOfSquare + 2 * SizeOfBorder; }

    /// Top left corner of a square inside the control (mirrored with WhiteOnTop).
    QPoint SquareOrigin(Square sq) const;

    /// The square under a point of the control, or None over the border and outside.
    Square SquareFromPoint(int x, int y) const;
};

/// The board that a control of the given width and height shows: always square, sized from
/// the mean of width and height, with whole squares of at least one pixel.
struct SquareBoard {
    int side;         ///< new width and height of the control
    int sizeOfSquare; ///< new SizeOfSquare
};
SquareBoard SquareBoardFor(int width, int height, int sizeOfBorder);

/// The size a corner drag asks for: the larger pointer coordinate, kept within the limits.
int ResizeTarget(int x, int y, int minSize, int maxSize);
