#pragma once

#include "boarddirection.h"

#include <QList>
#include <QString>
#include <string>

// Questions a blind player asks about the position, answered from the 64-character position
// text (A8 first) so that they never touch the board itself.

/// The clips of a square under the cursor, always ending in a blank. A piece gives its
/// piece-and-colour clip and the square ("tb.wav A1.wav "); an empty square gives the square
/// and, when speakColour is set, its colour ("E4.wav branco.wav  ").
QString DescribeSquare(const std::string &position, int sq, bool speakColour);

/// The occupied squares met walking from sq to the edge in a direction, nearest first, not
/// counting sq itself. Pieces do not stop the walk.
QList<Square> OccupiedOnLine(const std::string &position, int sq, Direction direction);

/// The occupied squares that the piece on sq reaches: for a pawn its two forward diagonals,
/// for a knight its jumps, for a king the squares next to it, for a rook, bishop or queen the
/// first piece in each of its directions. Pieces of both colours count; an empty square
/// reaches nothing.
QList<Square> SeenFrom(const std::string &position, int sq);

/// The pieces that reach the target square, in square order, kings included. An empty target
/// is treated as holding a white pawn, so that lines stop at it and pawn diagonals can reach it.
QList<Square> PiecesSeeing(const std::string &position, int target);

/// Those pieces as Ctrl+Enter says them, each followed by a blank ("cavalo.wav preto.wav
/// F6.wav bispo.wav branco.wav C2.wav "); empty when none reaches the target.
QString PiecesSeeingClips(const std::string &position, int target);

/// The first square after sq (in A8..H1 order, wrapping to A8) holding exactly this letter,
/// sq itself coming last; None when the letter is nowhere on the board.
Square FindLetter(const std::string &position, int sq, char letter);
