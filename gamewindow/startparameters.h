#pragma once

#include "puzzlesparameter.h"
#include "timecontrol.h"

#include <QString>
#include <QStringList>

/// What the command line asks of the game window. Filled step by step: when a parameter
/// is not a whole number, the fields set before it stay and `error` names the text.
struct StartParameters {
    enum Mode { NoGame = 0, LocalGame = 2, OnlineGame = 4 };

    Mode mode = NoGame;
    bool playerBlack = false;
    int playerNumber = 0;
    int gameId = 0;
    QString relayFileName;
    int ownCode = 0;
    int opponentCode = 0;
    QString opponentName = QStringLiteral("Computador");
    QString ownName;
    QString error; ///< empty when the whole command line was read
    /// An online game's time control, the seventh item; none when it is absent or bad.
    TimeControl timeControl;
    /// Why a seventh item was not taken (the game is then played without a clock); empty
    /// when it was.
    QString timeControlWarning;
    /// A PGN file to open at once, the third item of "0 0" (a finished game to replay).
    QString pgnFile;
    /// Puzzles instead of a game: "0 0 --exercicios", optionally with a theme word of the
    /// puzzle file as a fourth item ("0 0 --exercicios fork").
    bool puzzles = false;
    /// The theme the puzzles are chosen from; empty for any.
    QString puzzleTheme;
};

/// Reads the parameters after the program name: "0 0" and "1 0" for a game against the
/// computer (with a PGN file to open as a third, or PuzzlesParameter and a theme), six items for an
/// online game and, for a game with a clock, its time control's wire form ("600+5") as a seventh.
StartParameters ParseStartParameters(const QStringList &parameters);
