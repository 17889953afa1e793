#pragma once

#include "gameopening.h"

#include <QString>

/// F11's sentence: the opening's name when the game has played one whole, else what the
/// moves so far begin, or that no known opening fits; never an empty text. `movesPlayed`
/// is false before the first move, `fromStartPosition` false for a game set up elsewhere.
QString OpeningInWords(const GameOpening &opening, bool movesPlayed, bool fromStartPosition);
