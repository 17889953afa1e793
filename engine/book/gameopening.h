#pragma once

#include "openingbook.h"

#include <QString>
#include <QStringList>

/// What the book knows of the opening a game is playing.
struct GameOpening {
    /// The longest opening (counted in moves) whose every move the game has played, the first
    /// in book order among equals; empty when the game has completed none.
    QString name;
    /// The names, each once and in book order, of the openings the game so far begins
    /// without having played all their moves.
    QStringList begun;
};

/// The opening of a game whose record holds one line per move number, as the board writes it
/// ("E2E4 E7E5", the last line possibly White's move alone), played from the start position.
GameOpening OpeningOfGame(const OpeningBook &book, const QStringList &record);
