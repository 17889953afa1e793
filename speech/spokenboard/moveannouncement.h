#pragma once

#include "square.h"

#include <QString>
#include <cstdint>

/// How moves are said: algebraic with both squares, algebraic with the destination only, or
/// descriptive notation.
enum TModeSpeak : std::uint8_t {
    modoalgebrico = 0,
    modoalgebricosimplificado = 1,
    modotradicional = 2,
};

/// A move as the board says it: a short text for the screen and the clip sequence.
struct SpokenMove {
    QString text;  ///< "peão branco de E2.wav até E4.wav"
    QString clips; ///< "pb.wav de.wav E2.wav até.wav E4.wav", without the opening "jogar.wav"
};

/// Builds the words of a move. moved is the piece now on the destination (a promoting pawn
/// is still a pawn), captured what stood there before (blank for none; an en passant capture
/// counts as none). A king moving e1-g1, e1-c1, e8-g8 or e8-c8 without a capture is said as
/// castling whatever the position. A capture is said the same way in every mode and names
/// the destination only.
SpokenMove DescribeMove(char moved, char captured, Square from, Square to, TModeSpeak mode);

/// What a pawn became, said right after its move: "promook.wav db.wav" ("promoção feita,
/// dama branca"), text "promovido a dama". piece is the new piece's letter, in its colour's
/// case.
SpokenMove DescribePromotion(char piece);
