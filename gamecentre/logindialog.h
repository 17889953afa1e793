#pragma once

#include "centreplatform.h"
#include "playerdialogs.h"

#include <QString>

/// Shows the login dialog modally, once per call.
class TKTLoginDialog {
public:
    /// Logins go to `siteUrl`; the dialog speaks through `dialogs` and opens pages through
    /// `browser`.
    TKTLoginDialog(PlayerDialogs &dialogs, BrowserOpener &browser, QString siteUrl)
        : m_dialogs(dialogs), m_browser(browser), m_siteUrl(std::move(siteUrl)) {}

    /// The name the server gave at the last Execute.
    QString UserName;

    /// Shows a new dialog over `parent` until it closes; returns the user's code, 0 or more
    /// for a login, -1 when there was none.
    int Execute(QWidget *parent);

private:
    PlayerDialogs &m_dialogs;
    BrowserOpener &m_browser;
    QString m_siteUrl;
};
