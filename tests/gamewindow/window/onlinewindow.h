#pragma once

#include "windowfixture.h"

#include <QAction>

/// A window in an online game against the game server in memory.
class OnlineWindow : public WindowTest {
protected:
    /// Starts an online game of game 1234 with the player white (0) or black (1), and with
    /// this time control's wire form when one is given.
    void OpenOnline(int player, const QString &control = {}) {
        QStringList parameters = {QString::number(player), "1234", "7", "9", "Bia", "Ana"};
        if (!control.isEmpty())
            parameters.append(control);
        Open(parameters);
        Settle();
    }
    /// Lets queued relay writes go out.
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    /// Puts lines on the relay as the opponent's window would, and polls once.
    void Receive(const QStringList &lines) {
        server.relay += lines;
        window->online.Relay().RelayPoll();
        Settle();
    }
    /// Plays a move as the player does, with the text-move entry.
    void PlayByKeys(const QString &move) {
        Press(Qt::Key_F2);
        Type(move);
        Press(Qt::Key_Escape);
        Settle();
    }
    /// Runs a timer's event now, as if its interval had passed.
    static void Tick(QTimer &timer) { QMetaObject::invokeMethod(&timer, "timeout"); }
    /// The relay lines this window wrote, names lines included.
    QStringList Written() const {
        QStringList lines;
        for (const QString &body : server.PostsTo("includes/env.asp"))
            lines.append(body.section("&msg=", 1).section("&voltar=", 0, 0));
        return lines;
    }
};
