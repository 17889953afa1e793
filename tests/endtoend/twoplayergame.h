#pragma once

#include "gamewindowprocess.h"
#include "serverprocess.h"
#include "timecontrol.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

/// Ana (white, she invites) and João (black) with an online game between them on a real
/// xadrez-server, and a game window for each once a test opens them.
class TwoPlayerGame : public ::testing::Test {
protected:
    /// Starts the server (with `server`'s settings as the test left them), registers both
    /// players and makes the game: Ana invites under `invited`, João's centre accepts
    /// repeating `accepted`. On a server that checks sessions, each player's requests carry
    /// the session of its login (kept in `sessions`). Failures are reported as fatal to the
    /// test.
    void MakeGame(const TimeControl &invited = {}, const TimeControl &accepted = {});

    /// The start parameters the centre gives each window: the six of every online game, and
    /// the time control after them when `clock` is given.
    QStringList Parameters(bool whiteWindow, const std::optional<QString> &clock = {}) const;

    /// Turns on both windows' text-move entries (F2), once each has said so.
    void TextMoves();

    /// The mover types the move; both windows then show the other side to move.
    static void Play(GameWindowProcess &mover, GameWindowProcess &other, const QString &move,
                     const QString &turnAfter);

    /// Waits until the window has begun the last clip of its `count`th move, the square it
    /// went to: moves are said whole, and a game played faster than it is spoken leaves the
    /// speech behind.
    static bool WaitToHearMove(const GameWindowProcess &window, qsizetype count,
                               const QString &move);

    /// The game's relay lines as the server keeps them, without the used times.
    QStringList RelayLines() const;

    ServerProcess server;
    QString site, ana, joao, game;
    /// Each player's session by user code; empty from a server without sessions.
    QHash<QString, QString> sessions;
    std::unique_ptr<GameWindowProcess> white, black;
};
