#pragma once

#include "challengeboard.h"
#include "gamedatabase.h"
#include "gamesrequest.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "presenceregister.h"
#include "waitingreads.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The game centre's pages: who is on line, and the invitations between players.
class PresencePages {
public:
    /// The most lines a presence reply holds: the centre keeps 1001 entries.
    static constexpr std::size_t MaximumLines = 1001;

    /// With `waiting`, a change of an invitation wakes the held pings of its two players.
    /// `nowMs` gives the server's time of day in milliseconds, for the ratings a ping asks
    /// for (their deviations grow with the time since each one's last game); without it they
    /// are shown as their last game left them.
    PresencePages(GameDatabase &database, PresenceRegister &presence,
                  WaitingReads *waiting = nullptr, std::function<long long()> nowMs = {})
        : m_database(database), m_presence(presence), m_waiting(waiting),
          m_nowMs(std::move(nowMs)) {}

    /// Wakes the held pings when someone came on line or left since the last wake, so that
    /// a player sees a friend arrive within seconds; called a few times a second. Wakes come
    /// at most every ListWakeInterval, and less often the more pings are held (each wake
    /// has every holder read the list again), at most one per ListWakesPerSecond holders.
    /// Called from one thread.
    void WakeOnListChange();
    static constexpr std::chrono::seconds ListWakeInterval{2};
    static constexpr std::size_t ListWakesPerSecond = 2000;

    /// The open challenges: a ping that asks for them lists them after the users, a player
    /// who leaves or begins a game lets theirs lapse. Without it no ping lists any.
    void SetChallenges(ChallengeBoard *challenges) { m_challenges = challenges; }

    /// "/xadrez/logs.asp" from the client at `address`: act=ping marks the caller on line
    /// and lists everyone on line, the caller included, with the invitation state and game
    /// between the caller and each one (when more are on line than a reply holds, as
    /// PresenceList chooses); act=logoff takes the caller off line and withdraws their
    /// unanswered invitations. A ping that may wait (WaitingRead) whose list is the one the
    /// caller was last given says it has nothing new, so that it is held until an
    /// invitation to or from the caller changes. A ping that names a speed class (txtclasse)
    /// adds each user's rating in that class to their line (a user never rated in it:
    /// "1500?").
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
    PageReply Ping(int code, const std::string &address, bool waiting,
                   std::optional<SpeedClassing::SpeedClass> speed, bool challenges);
    /// The ratings in `speed` of the users on the lines, as PresenceLine writes them, by
    /// code; nothing when the database failed.
    std::optional<std::unordered_map<int, std::string>>
    ShownRatings(const std::vector<PresenceRegister::Entry> &lines,
                 SpeedClassing::SpeedClass speed);
    /// The held pings of these users look again: an invitation between them changed.
    void Changed(int first, int second);
    /// Changed for the two players of a game.
    void ChangedGame(int game);
    /// The two players of a game that begins: their open challenges lapse.
    void LapseChallenges(int game);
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
    /// The register's count of changes the held pings were last woken for, and when; used
    /// by WakeOnListChange's one thread only.
    std::uint64_t m_listWoken = 0;
    std::optional<WaitingReads::TimePoint> m_listWokenAt;
    std::function<long long()> m_nowMs;
    ChallengeBoard *m_challenges = nullptr;
    /// A hash of the last list each user was given; guarded by m_givenMutex.
    std::mutex m_givenMutex;
    std::unordered_map<int, std::size_t> m_given;
};
