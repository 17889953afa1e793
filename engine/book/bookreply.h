#pragma once

#include "openingbook.h"

#include <QString>
#include <QStringList>
#include <optional>

/// What the book needs to know about the game so far when the computer is to move.
struct BookGame {
    /// The game as text, one line per move number ("E2E4 E7E5", the last maybe "G1F3").
    QStringList record;
    /// Moves White and Black have made in this game.
    int whiteMoves = 0;
    int blackMoves = 0;
    /// Move text of White's last move ("E2E4"); empty before White's first move.
    QString lastWhiteMove;
    /// The computer has the white pieces.
    bool computerWhite = false;
};

/// The book's answer: the opening it chose, if any, and the move to play, empty when the
/// book has none and the engine must answer.
struct BookReply {
    std::optional<QString> openingName;
    QString move;
};

/// From White's tenth move on the book is no longer consulted.
constexpr int BookWhiteMoveLimit = 10;

/// Chooses the computer's reply from the book. Among several openings that fit, the one at
/// (tick + 1) modulo their number is taken, so the millisecond tick makes the choice vary
/// from game to game. The computer's first move with White opens a random opening; its first
/// move with Black answers White's first move from an opening that starts with it; after
/// that, any opening the game so far begins is followed while White has made fewer than ten
/// moves.
BookReply ChooseBookReply(const OpeningBook &book, const BookGame &game, quint32 tick);
