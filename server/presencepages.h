#pragma once

#include "gamedatabase.h"
#include "gamesrequest.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "presenceregister.h"
#include "waitingreads.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

/// The game centre's pages: who is on line, and the invitations between players.
class PresencePages {
public:
    /// The most lines a presence reply holds: the centre keeps 1001 entries.
    static constexpr std::size_t MaximumLines = 1001;

    /// With `waiting`, a change of an invitation wakes the held pings of its two players.
    PresencePages(GameDatabase &database, PresenceRegister &presence,
                  WaitingReads *waiting = nullptr)
        : m_database(database), m_presence(presence), m_waiting(waiting) {}

    /// "/xadrez/logs.asp" from the client at `address`: act=ping marks the caller on line
    /// and lists everyone on line, the caller included, with the invitation state and game
    /// between the caller and each one (when more are on line than a reply holds, as
    /// PresenceList chooses); act=logoff takes the caller off line and withdraws their
    /// unanswered invitations. A ping that may wait (WaitingRead) whose list is the one the
    /// caller was last given says it has nothing new, so that it is held until an
    /// invitation to or from the caller changes.
    PageReply Logs(const PresenceRequest &request, const std::string &address = {});
    /// The same, from the body.
    PageReply Logs(std::string_view body, const std::string &address = {}) {
        return Logs(ReadPresenceRequest(body), address);
    }
    /// "/xadrez/games.asp": act=new invites, with the time control of its optional
    /// txtrelogio field (a game without a clock when absent; a bad one is refused) and, after
    /// it, the optional txtrating ("1" a rated game, "0" or absent a casual one) and after
    /// that the optional txtprivada ("1" a game only its players find among the games being
    /// played, "0" or absent one anybody finds), act=remove
    /// cancels, act=start records the steps 1 (accepted: the game keeps its clock only when
    /// the acceptance's txtrelogio repeats it, so that a centre that knows no clocks plays
    /// without one, and stays rated only when its txtrating confirms it; an acceptance and a
    /// cancellation that race cannot both succeed, and only an invitation nobody accepted can be
    /// cancelled), 3 and 4 (the inviting centre started its window), act=end confirms the result
    /// of a game, which its relay lines decided: a report naming another result, or of a game
    /// not over, is refused.
    PageReply Games(const std::optional<GamesRequest> &request);
    /// The same, from the body.
    PageReply Games(std::string_view body) { return Games(ParseGamesRequest(body)); }

private:
    PageReply Ping(int code, const std::string &address, bool waiting);
    /// The held pings of these users look again: an invitation between them changed.
    void Changed(int first, int second);
    /// Changed for the two players of a game.
    void ChangedGame(int game);
    PageReply Invite(std::string_view white, std::string_view black, std::string_view clock,
                     std::string_view rating, std::string_view privacy);
    PageReply Remove(std::string_view game);
    PageReply Start(std::string_view game, std::string_view step, std::string_view clock,
                    std::string_view rating);
    PageReply End(std::string_view game, std::string_view winner, std::string_view reporter);
    /// The refusal, with its reason, when the account has GameDatabase's
    /// MaximumUnfinishedGames unfinished and may begin no other game.
    std::optional<PageReply> UnfinishedRefusal(int code);

    GameDatabase &m_database;
    PresenceRegister &m_presence;
    WaitingReads *m_waiting;
    /// A hash of the last list each user was given; guarded by m_givenMutex.
    std::mutex m_givenMutex;
    std::unordered_map<int, std::size_t> m_given;
};
