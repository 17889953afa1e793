#pragma once

#include "gamedatabase.h"
#include "gamereferee.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "spectatorseats.h"

#include <optional>

/// "/xadrez/assistir.asp": a game read by a logged-in player who does not play it. A spectator
/// reads the relay's lines, the game's state and its clock, and nothing else: it writes no
/// line, and its reads never count as a move reaching the player who answers it, so that
/// watching cannot start or stop a player's clock. SessionGuard::Watch lets only such players
/// in; SpectatorSeats keeps the numbers small.
class SpectatorPages {
public:
    SpectatorPages(GameDatabase &database, GameReferee &referee, SpectatorSeats &seats)
        : m_database(database), m_referee(referee), m_seats(seats) {}

    /// `spectator` is the caller's code, as the session check found it; nothing (a server
    /// without sessions) refuses every read, since the seats are counted per player.
    /// WatchAct::Lines: the lines from indexpos on as "/includes/rec.asp" answers them; a waiting
    /// read that finds none carries WaitingRead::NewsHeader once the game has ended, for the
    /// spectator to read its state. WatchAct::State: WatchState. WatchAct::Leave: "OK", the seat
    /// free. 404 for a game that does not exist, 409 for one not yet accepted or past a
    /// seat limit (X-Refusal says which).
    PageReply Answer(const WatchRequest &request, std::optional<int> spectator);

private:
    GameDatabase &m_database;
    GameReferee &m_referee;
    SpectatorSeats &m_seats;
};
