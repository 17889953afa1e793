#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

/// The message boxes of the centre. The program shows Qt's; tests answer from a script.
class CentreDialogs {
public:
    virtual ~CentreDialogs() = default;
    /// A box with an OK button.
    virtual void Inform(QWidget *parent, const QString &caption, const QString &text) = 0;
    /// A box with Yes and No; true for Yes.
    virtual bool Ask(QWidget *parent, const QString &caption, const QString &text) = 0;
    /// A short list titled `caption` with `items`, `current` selected first: the index
    /// Enter chose, or -1 when Escape closed it. `heard` is given each item as it becomes
    /// the current one, for a player without a screen reader.
    virtual int Choose(QWidget *parent, const QString &caption, const QStringList &items,
                       int current, const std::function<void(const QString &)> &heard) = 0;
    /// A one-line field titled `caption` and labelled `label`: the text typed and confirmed
    /// by Enter, or nothing when Escape closed it. A `secret` field is a password's: its
    /// characters are not shown, and at most 8 are taken.
    virtual std::optional<QString> AskText(QWidget *parent, const QString &caption,
                                           const QString &label, bool secret = false) = 0;
};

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
};
