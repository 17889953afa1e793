#pragma once

#include "enginesearch.h"
#include "externalengine.h"

#include <chrono>
#include <vector>

/// Our own search's answer for a position, in the form an outside engine gives: the move and
/// line in coordinate form, and the score or the mate it sees. Searches to full depth within
/// the budget; a stop requested on the search cuts it short. The position must have a legal
/// move.
EngineAnswer OwnEngineAnswer(EngineSearch &search, const BoardState &state,
                             const std::vector<BoardState> &earlier,
                             std::chrono::milliseconds budget);
