#pragma once

#include "timecontrol.h"

#include <QStringList>

/// The game window's parameters for a game against the computer: "0" "0" with white,
/// "1" "0" with black.
QStringList ComputerGameParameters(bool playBlack);

/// Puzzles in the game window, against no one: "0 0 --exercicios"; with the logged-in
/// player's code (`player` above 0), "--jogador=N" after it, so that the window keeps the
/// player's record on the server.
QStringList PuzzleParameters(int player = 0);

/// Whether a game window started with `parameters` acts as the logged-in player on the
/// server besides a game on line, and so needs the session: the puzzles of a logged-in player.
bool ActsAsPlayer(const QStringList &parameters);

/// The game window's six parameters for a game on line: player number (0 for the user who
/// invited, 1 for the one who accepted), game number, own code, the other user's code, the
/// other user's name and the own name. Each name is one parameter, blanks and all. A game
/// with a clock has a seventh, the time control's wire form ("600+5"); a game without one
/// keeps the six. A rated game (only a game with a clock is) has an eighth, "1", so that its
/// window says the player's new rating at its end.
QStringList OnlineGameParameters(int playerNumber, int game, int ownCode, int otherCode,
                                 const QString &otherName, const QString &ownName,
                                 const TimeControl &control = {}, bool rated = false);

/// The game window's parameters for a finished game kept in the PGN file `path`, to replay
/// and review: those of a game with white against the computer, then the file.
QStringList ArchivedGameParameters(const QString &path);

/// The game window's parameters to watch, read only, a game others play: "assistir", the
/// game's number, white's name and black's name, each one parameter.
QStringList WatchedGameParameters(int game, const QString &whiteName, const QString &blackName);
