#pragma once

#include "square.h"

/// The eight directions on the board. Up is towards rank 8 and left towards file a,
/// whatever colour the player has and however the board is drawn.
enum class Direction { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

/// The square one step from sq in a direction, or None past the edge of the board.
constexpr Square Neighbour(int sq, Direction direction) {
    int df = 0, dr = 0;
    switch (direction) {
    case Direction::Up:
        dr = 1;
        break;
    case Direction::Down:
        dr = -1;
        break;
    case Direction::Left:
        df = -1;
        break;
    case Direction::Right:
        df = 1;
        break;
    case Direction::UpLeft:
        df = -1, dr = 1;
        break;
    case Direction::UpRight:
        df = 1, dr = 1;
        break;
    case Direction::DownLeft:
        df = -1, dr = -1;
        break;
    case Direction::DownRight:
        df = 1, dr = -1;
        break;
    }
    if (!IsOnBoard(sq))
        return None;
    return SquareAt(SquareFile(sq) + df, SquareRank(sq) + dr);
}
