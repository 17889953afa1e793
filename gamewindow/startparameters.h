#pragma once

#include "puzzlesparameter.h"
#include "timecontrol.h"

#include <QString>
#include <QStringList>

/// What the command line asks of the game window. Filled step by step: when a parameter
/// is not a whole number, the fields set before it stay and `error` names the text.
struct StartParameters {
    enum Mode { NoGame = 0, LocalGame = 2, OnlineGame = 4, Watching = 6 };

    /// The first item that asks for a game to be watched, which no player's start sends: a
    /// player's first item is a number.
    static constexpr const char *WatchWord = "assistir";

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
    /// Whether the online game is rated ("valendo rating"): an eighth item "1", after the
    /// time control.
    bool rated = false;
    /// A PGN file to open at once, the third item of "0 0" (a finished game to replay).
    QString pgnFile;
    /// Puzzles instead of a game: "0 0 --exercicios", optionally with a theme word of the
    /// puzzle file as a fourth item ("0 0 --exercicios fork").
    bool puzzles = false;
    /// The theme the puzzles are chosen from; empty for any.
    QString puzzleTheme;
    /// The logged-in player whose puzzle record the server keeps (PuzzlePlayerPrefix); 0 to
    /// keep it on this machine.
    int puzzlePlayer = 0;
    /// A watched game's players (`gameId` names the game); empty when not given.
    QString whiteName;
    QString blackName;
};

/// Reads the parameters after the program name: "0 0" and "1 0" for a game against the
/// computer (with a PGN file to open as a third, or PuzzlesParameter, a theme and the player
/// whose record the server keeps, in either order), six items
/// for an online game and, for a game with a clock, its time control's wire form ("600+5") as a
/// seventh, and "1" as an eighth for a rated one. A game someone else plays is watched, read
/// only, with "assistir", the game's number and, optionally, white's and black's names:
/// `ktchess assistir 1234 "Ana" "Bia"`.
StartParameters ParseStartParameters(const QStringList &parameters);
