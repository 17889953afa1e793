#pragma once

#include "chessbrd.h"
#include "san.h"

/// Why a move other than the solution's is wrong, when a short reason holds.
enum class WrongMoveReason {
    None,       ///< no short reason: the move is simply not the solution
    AllowsMate, ///< the opponent mates at once after it
    NotCheck,   ///< the solution mates and this move gives no check
    NotMate,    ///< the solution mates and this move checks without mating
    LosesQueen, ///< the opponent wins the mover's queen for less
};

/// The reason the legal move `played` from `before` is wrong, where `expected` is the
/// solution's move there. A reason that the solution's own move shares is no reason (a
/// queen sacrifice is not "it loses the queen"). The first reason that holds of
/// AllowsMate, NotCheck or NotMate, LosesQueen is given.
WrongMoveReason WrongMoveReasonOf(const BoardState &before, const BoardMove &played,
                                  const BoardMove &expected);

/// Whether `move` from `state` mates. The move must be legal there.
bool MovesToMate(const BoardState &state, const BoardMove &move);
