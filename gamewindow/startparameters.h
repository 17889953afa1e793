#pragma once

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
};

/// Reads the parameters after the program name: "0 0" and "1 0" for a game against the
/// computer, six items for an online game.
StartParameters ParseStartParameters(const QStringList &parameters);
