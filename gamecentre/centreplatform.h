#pragma once

#include <QString>
#include <QStringList>

/// Opens a web page in the user's browser.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    /// Asks the desktop to show `url`; false when no browser could be asked.
    virtual bool Open(const QString &url) = 0;
};

/// Starts the game window `ktchess` with its parameters and does not wait for it, but keeps
/// an eye on the windows of games on line, which share the centre's session on the server.
class GameLauncher {
public:
    virtual ~GameLauncher() = default;
    /// Starts a game window; false when the program could not be found or started. A window
    /// for a game on line (`online`) is handed the session and watched; one against the
    /// computer needs neither.
    virtual bool Launch(const QStringList &parameters, bool online) = 0;
    /// Whether a window for a game on line started here still runs: ending the session (a
    /// logoff) would cut it off from the server.
    virtual bool OnlineGameRunning() = 0;
    /// Whether the window of game on line `game`, started here, still runs: a second window
    /// would play the same side beside it.
    virtual bool GameWindowRunning(int game) = 0;
};
