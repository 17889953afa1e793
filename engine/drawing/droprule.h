#pragma once

#include "square.h"

/// Whether a dragged piece may be dropped on the square under the pointer: never while
/// the engine searches; otherwise back on its own square, or on a square the piece can
/// legally move to (`legalMove` is the board's answer for origin -> over).
bool DropAccepted(bool engineThinking, Square origin, Square over, bool legalMove);
