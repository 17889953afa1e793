#pragma once

#include "chessbrd.h"
#include "pgngame.h"

/// The game that led to the board's position, read from its move history: the start and the
/// moves, with promotion pieces. The history keeps the last unbroken run of moves that ends
/// in the current position; when it holds none (a position set by hand, or a game longer
/// than the history), the game is the current position with no moves. The result is that of
/// the board's position: mate, stalemate, a dead position or a draw the board has ended
/// the game with (also a claimed one), else "*".
PgnGame GameOnBoard(const TChessBrd &board);

/// "1-0", "0-1" or "1/2-1/2" when the board's position ends the game, else "*".
std::string ResultOnBoard(const TChessBrd &board);
