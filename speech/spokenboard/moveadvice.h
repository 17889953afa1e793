#pragma once

#include "chessbrd.h"

#include <QString>

/// A suggested move in words, as a coach says it: "cavalo de G1 para F3", "bispo de C4 toma
/// peão em F7", "roque pequeno", "peão de E7 para E8 e vira dama". The state is the
/// position the move is played from; empty when the move is illegal there.
QString SuggestedMoveWords(const BoardState &state, Square from, Square to);

/// Why the move is good, in one line: the mate or check it gives, what it takes, what it then
/// attacks, or which threatened piece it defends ("dá xeque e ataca a torre em A8"). Empty when
/// the move is illegal in the state.
QString MoveReasonWords(const BoardState &state, Square from, Square to);
