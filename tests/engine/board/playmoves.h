#pragma once

#include "chessbrd.h"

#include <sstream>
#include <string>

/// The square named like "e2", or None.
inline Square SquareNamed(const std::string &name) {
    if (name.size() != 2)
        return None;
    return SquareAt(name[0] - 'a' + 1, name[1] - '0');
}

/// Plays moves written "e2e4 e7e5 ..." through PerformMove; returns how many were accepted
/// before the first refusal.
inline int PlayMoves(TChessBrd &board, const std::string &moves) {
    std::istringstream in(moves);
    std::string move;
    int played = 0;
    while (in >> move) {
        if (!board.PerformMove(SquareNamed(move.substr(0, 2)), SquareNamed(move.substr(2, 2))))
            break;
        ++played;
    }
    return played;
}
