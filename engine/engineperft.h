#pragma once

#include "enginesearch.h"

#include <cstdint>

/// Counts the leaves of the legal-move tree below the position loaded into the engine, using
/// the engine's own generator and make/take-back, so that it can be checked against the
/// rules board's count. A promotion counts once per piece.
std::uint64_t EnginePerft(EngineSearch &engine, int depth);
