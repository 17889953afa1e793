#pragma once

#include "timecontrol.h"

#include <QString>

/// Registers an account as a browser does (its form URL-encoded) and logs in as the game
/// centre does (the body unescaped); returns the user code, empty on failure.
QString RegisterUser(const QString &siteUrl, const QString &login, const QString &name,
                     const QString &password);

/// What the game centre does for an online game: `white` invites `black` to a game under
/// `invited`, black's centre accepts repeating `accepted` (a centre that knows no clocks
/// repeats none), and the game starts. Returns the game number, empty on failure.
QString StartOnlineGame(const QString &siteUrl, const QString &white, const QString &black,
                        const TimeControl &invited = {}, const TimeControl &accepted = {});
