#pragma once

#include "square.h"

/// What the rules board asks of whatever draws it. The board works the same with no view
/// attached; a widget implements this to show moves as they are carried out.
class BoardView {
public:
    virtual ~BoardView() = default;

    /// Draws a square empty, whatever stands on it (the piece is about to leave).
    virtual void EraseSquare(Square sq) = 0;

    /// Draws a square as it now stands (empty or with its piece).
    virtual void DrawSquareNow(Square sq) = 0;

    /// Slides the piece image from one square to another; the board data has not moved yet.
    virtual void SlidePiece(Square from, Square to) = 0;

    /// Repaints the whole board.
    virtual void RepaintBoard() = 0;
};
