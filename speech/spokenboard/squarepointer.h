#pragma once

#include "square.h"

/// Moves the mouse pointer to the centre of a square as the board is drawn on screen, so that
/// a partially sighted player's screen magnifier follows the keyboard cursor. The window that
/// shows the board implements it; with none attached the pointer stays where it is.
class SquarePointer {
public:
    virtual ~SquarePointer() = default;
    /// Puts the pointer on the centre of the square (1 = a8 .. 64 = h1).
    virtual void PointAtSquare(Square sq) = 0;
};
