#pragma once

#include "gamedatabase.h"
#include "pagereply.h"
#include "pagerequests.h"

#include <string_view>

/// The caller's games being played, so that a player whose page, window or session was lost
/// goes back into a game where it stands. Served at ServerPage::LiveGames.
class LiveGamesPage {
public:
    explicit LiveGamesPage(GameDatabase &database) : m_database(database) {}

    /// POST "txtcod=N&act=lista&": one line for each game user N plays that is accepted and
    /// neither over nor interrupted, oldest first: the game's number, TAB, the user's player
    /// number (0 white, the inviting player; 1 black), TAB, the opponent's code, TAB, the
    /// opponent's name, TAB, the time control ("600+5"; empty without a clock), and CR LF.
    /// An empty body when there is none; 400 for a body without a user code.
    PageReply List(const PresenceRequest &request);

private:
    GameDatabase &m_database;
};
