#pragma once

#include "clock.h"
#include "gamearchive.h"
#include "gamedatabase.h"
#include "livegameline.h"
#include "pagereply.h"
#include "pagerequests.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// The games being played: the caller's own, so that a player whose page, window or session
/// was lost goes back into a game where it stands, and every game anybody may find, to
/// choose one to follow. Served at ServerPage::LiveGames; it never tells a session, nor a
/// game its players made private to anybody else.
class LiveGamesPage {
public:
    /// How long the games anybody may find are read once for every caller: each reading
    /// counts the moves of up to LiveGameLine::MaximumLines relays and reads their players'
    /// ratings, which callers asking many times a second would otherwise make the database
    /// do each time. The caller's own games are read afresh every time.
    static constexpr std::chrono::seconds SharedFor{2};

    /// `nowMs` gives the server's time of day in milliseconds, for the ratings' deviations;
    /// `clock` times the shared reading (without it every list reads everything again).
    LiveGamesPage(GameDatabase &database, std::function<long long()> nowMs,
                  const Clock *clock = nullptr)
        : m_database(database), m_archive(database), m_nowMs(std::move(nowMs)), m_clock(clock) {}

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
    /// A game of the list with its players' ratings.
    LiveGameLine::Game Listed(const GameDatabase::LiveGame &game, std::optional<int> ownSide,
                              std::map<int, std::vector<StoredRating>> &ratings);
    using SharedList = std::shared_ptr<const std::vector<LiveGameLine::Game>>;
    /// The games nobody made private, as last read if that was less than SharedFor ago;
    /// nothing when the database fails.
    SharedList PublicGames();

    GameDatabase &m_database;
    GameArchive m_archive;
    std::function<long long()> m_nowMs;
    const Clock *m_clock;
    /// Held while the shared list is read, so that callers arriving meanwhile wait for it
    /// instead of reading it too.
    std::mutex m_sharedMutex;
    SharedList m_shared;
    std::chrono::steady_clock::time_point m_sharedAt;
};
