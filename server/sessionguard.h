#pragma once

#include "challengepages.h"
#include "gamedatabase.h"
#include "gamesrequest.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "puzzlepages.h"
#include "session.h"
#include "sessiontable.h"

#include <optional>
#include <string_view>

/// Lets a request act only for the user whose session token it carries: the presence and
/// invitation pages only for that user, the relay and game pages only for the game's two
/// players, each as its own side. Each check answers nothing when the request may go on,
/// or the refusal to send instead: an empty body, which the programs take as a failed
/// request. Each check reads the request as the page reads it, from the one reading of its
/// body.
class SessionGuard {
public:
    /// The request header that carries the token.
    static constexpr const char *HeaderName = Session::Header;

    SessionGuard(SessionTable &sessions, GameDatabase &database)
        : m_sessions(sessions), m_database(database) {}

    /// The user whose live session the token is, without using it: the front end keeps the
    /// connections of players with one open longest, a few for each player.
    std::optional<int> LiveUser(std::string_view token) { return m_sessions.LiveUser(token); }
    /// "/xadrez/logs.asp": txtcod must be the caller; act=logoff also ends the session.
    std::optional<PageReply> Presence(const PresenceRequest &request, std::string_view token);
    /// "/xadrez/games.asp": the inviting user must be the caller; a game cancelled or ended
    /// must be one of the caller's; step 1 (the acceptance) only the invited player takes,
    /// steps 3 and 4 only the inviting one.
    std::optional<PageReply> Invitations(const std::optional<GamesRequest> &request,
                                         std::string_view token);
    /// "/xadrez/desafios.asp": txtcod must be the caller; what the caller may do with a
    /// challenge is the page's to decide.
    std::optional<PageReply> Challenges(const ChallengeRequest &request, std::string_view token);
    /// "/includes/env.asp": the caller must play the game and write as its own player
    /// number (0 the inviting player, 1 the invited one); the names only player 1 writes.
    std::optional<PageReply> RelayWrite(const RelayWriteRequest &request, std::string_view token);
    /// "/includes/rec.asp": only the game's two players read its relay; `reader` is set to
    /// the caller's player number (0 white, 1 black) when it may.
    std::optional<PageReply> RelayRead(const RelayReadRequest &request, std::string_view token,
                                       std::optional<int> *reader = nullptr);
    /// "/xadrez/assistir.asp": any logged-in player who does not play the game watches it,
    /// unless its players keep it private; `spectator` is set to the caller's code when it
    /// may. Leaving needs only the session: it frees the caller's own seat.
    std::optional<PageReply> Watch(const WatchRequest &request, std::string_view token,
                                   std::optional<int> *spectator);
    /// "/xadrez/exercicios.asp": txtcod must be the caller; a player reads and writes only
    /// their own puzzle record.
    std::optional<PageReply> PuzzleRecord(const PuzzleRecordRequest &request,
                                          std::string_view token);
    /// The archive's pages: any logged-in player may read them, since finished games and
    /// ratings are public among the players.
    std::optional<PageReply> LoggedIn(std::string_view token);
    /// The game pages: the caller must play the game; when `txtidIsCaller`, txtid must be
    /// the caller's own side (the time-out page names the winner there instead).
    std::optional<PageReply> GamePage(const GamePageRequest &request, std::string_view token,
                                      bool txtidIsCaller);

private:
    /// The user whose live session the token is, unless that account has been disabled
    /// meanwhile: then the session ends here.
    std::optional<int> Caller(std::string_view token);
    /// The caller's player number in the game (0 white, 1 black), or the refusal.
    struct Seat {
        int player = 0;
        std::optional<PageReply> refusal;
    };
    /// The caller's seat in the game `game`; nothing when the request named no game.
    Seat SeatOf(std::optional<int> game, int caller);
    /// Whether the game's players let others watch it: not when they made it private at the
    /// invitation, nor when that cannot be read.
    bool OpenToSpectators(const GameRecord &record);
    /// act=start: the caller must take the step its seat in the game allows.
    std::optional<PageReply> MayTakeStep(std::string_view game, std::string_view step, int caller);

    SessionTable &m_sessions;
    GameDatabase &m_database;
};
