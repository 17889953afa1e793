#pragma once

#include "centreservices.h"

/// The desktop's browser.
class DesktopBrowser : public BrowserOpener {
public:
    bool Open(const QString &url) override;
};

/// Starts `ktchess` detached: the one beside this program first, else the one on the search
/// path. Remembers the process ids of the windows of games on line, with their games, to tell
/// whether any still runs and which.
class ProcessGameLauncher : public GameLauncher {
public:
    /// Starts `program` instead of the game window when given (tests start a short-lived
    /// stand-in); without it the game window is looked for at each start.
    explicit ProcessGameLauncher(QString program = {}) : m_program(std::move(program)) {}

    bool Launch(const QStringList &parameters, bool online) override;
    bool OnlineGameRunning() override;
    bool GameWindowRunning(int game) override;

    /// Where the game window program is, or an empty text when it is nowhere.
    static QString GameProgram();

private:
    /// A window of a game on line started here.
    struct OnlineWindow {
        qint64 processId = 0;
        int game = 0;
    };
    /// Forgets the windows that have ended.
    void ForgetEnded();

    QString m_program;
    QList<OnlineWindow> m_onlineGames;
};

/// The time between pings: ZIDODI_PING_MS when it holds a positive whole number (tests set
/// it), else the usual interval.
int PingIntervalMs(const QString &setting);

/// The centre's parts on the real platform: the centre's clip queue, Qt's boxes, the desktop
/// browser, the process launcher, a Qt timer for the pings and the site host's address.
CentreServices ProgramCentreServices();
