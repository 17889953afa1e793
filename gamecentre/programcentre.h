#pragma once

#include "centreservices.h"

/// Qt's message boxes, with the centre's captions and Portuguese buttons.
class QtCentreDialogs : public CentreDialogs {
public:
    void Inform(QWidget *parent, const QString &caption, const QString &text) override;
    bool Ask(QWidget *parent, const QString &caption, const QString &text) override;
};

/// The desktop's browser.
class DesktopBrowser : public BrowserOpener {
public:
    bool Open(const QString &url) override;
};

/// Starts `ktchess` detached: the one beside this program first, else the one on the search
/// path.
class ProcessGameLauncher : public GameLauncher {
public:
    bool Launch(const QStringList &parameters) override;

    /// Where the game window program is, or an empty text when it is nowhere.
    static QString GameProgram();
};

/// The time between pings: ZIDODI_PING_MS when it holds a positive whole number (tests set
/// it), else the usual interval.
int PingIntervalMs(const QString &setting);

/// The centre's parts on the real platform: the centre's clip queue, Qt's boxes, the desktop
/// browser, the process launcher, a Qt timer for the pings and the site host's address.
CentreServices ProgramCentreServices();
