#pragma once

#include "gamearchive.h"
#include "gamedatabase.h"
#include "pagereply.h"
#include "pagerequests.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

/// The games being played: the caller's own, so that a player whose page, window or session
/// was lost goes back into a game where it stands, and every game anybody may find, to
/// choose one to follow. Served at ServerPage::LiveGames; it never tells a session, nor a
/// game its players made private to anybody else.
class LiveGamesPage {
public:
    /// `nowMs` gives the server's time of day in milliseconds, for the ratings' deviations.
    LiveGamesPage(GameDatabase &database, std::function<long long()> nowMs)
        : m_database(database), m_archive(database), m_nowMs(std::move(nowMs)) {}

    /// POST "txtcod=N&act=lista&": one line for each game user N plays that is accepted and
    /// neither over nor interrupted, oldest first: the game's number, TAB, the user's player
    /// number (0 white, the inviting player; 1 black), TAB, the opponent's code, TAB, the
    /// opponent's name, TAB, the time control ("600+5"; empty without a clock), and CR LF.
    /// POST "txtcod=N&act=todas&": LiveGameLine's list as user N may see it.
    /// An empty body when there is none; 400 for a body without a user code or another act.
    PageReply List(const PresenceRequest &request);

private:
    PageReply OwnGames(int code);
    PageReply AllGames(int code);
    /// A player's rating of the speed class of `control` as players read it; empty when
    /// there is none. `ratings` keeps the players already read.
    std::string RatingOf(int player, const TimeControl &control,
                         std::map<int, std::vector<StoredRating>> &ratings);

    GameDatabase &m_database;
    GameArchive m_archive;
    std::function<long long()> m_nowMs;
};
