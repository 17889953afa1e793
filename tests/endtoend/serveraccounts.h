#pragma once

#include "timecontrol.h"

#include <QHash>
#include <QString>

/// A registered player: the user code and, from a server that checks sessions, the session
/// token its login opened (empty otherwise).
struct Account {
    QString code;
    QString session;
};

/// Registers an account as a browser does (its form URL-encoded) and logs in as the game
/// centre does (the body unescaped); returns the user code, empty on failure.
QString RegisterUser(const QString &siteUrl, const QString &login, const QString &name,
                     const QString &password);
/// The same, with the session the login opened.
Account RegisterAccount(const QString &siteUrl, const QString &login, const QString &name,
                        const QString &password);

/// What the game centre does for an online game: `white` invites `black` to a game under
/// `invited`, black's centre accepts repeating `accepted` (a centre that knows no clocks
/// repeats none), and the game starts. Each player's requests carry the session `sessions`
/// holds for its code, if any. Returns the game number, empty on failure.
QString StartOnlineGame(const QString &siteUrl, const QString &white, const QString &black,
                        const TimeControl &invited = {}, const TimeControl &accepted = {},
                        const QHash<QString, QString> &sessions = {});
