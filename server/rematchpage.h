#pragma once

#include "clock.h"
#include "gamedatabase.h"
#include "pagereply.h"
#include "pagerequests.h"
#include "rematchreply.h"
#include "requestbodies.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>

/// The rematch page: once a game is over, either of its players offers the other a new game
/// with the colours swapped and the same time control and rated choice; the other accepts
/// (the server makes the game, once), declines, or lets the offer lapse. Each player offers
/// once per game. The offers live in memory: they matter only for the half minute after a
/// game, and a game made from one is kept in the database, so that both windows find it.
class RematchPage {
public:
    /// How long after its last act a finished game's offers are forgotten.
    static constexpr long long ForgetAfterMs = 10 * 60'000;

    RematchPage(GameDatabase &database, const Clock &clock)
        : m_database(database), m_clock(clock) {}

    /// "/xadrez/chrevanche.asp": the act of txtact (Rematch::Act) for the side of txtid, then
    /// the rematch's state as that side sees it (Rematch::WriteReply). An act that does not
    /// fit (an offer in a game not over, a second offer, an answer to no offer, an answer
    /// after the lapse) is refused with 409 and its reason, and changes nothing.
    PageReply Act(const GamePageRequest &request);
    /// The same, from the body.
    PageReply Act(std::string_view body) {
        return Act(ReadGamePageRequest(body, BodyFields::Rematch));
    }

private:
    /// One finished game's offers.
    struct Offers {
        /// The player (0 white, 1 black) whose offer waits, and when it was made.
        std::optional<int> openBy;
        long long openedMs = 0;
        /// Whether each player has offered already.
        std::array<bool, 2> offered{};
        /// How the last offer ended, when it was declined or lapsed.
        Rematch::State ended = Rematch::State::None;
        /// Whether each player's window has closed.
        std::array<bool, 2> left{};
        long long touchedMs = 0;
    };

    /// The state `player` sees; the caller holds the mutex and has lapsed the offers.
    Rematch::Reply StateFor(const Offers &offers, int player, std::optional<int> made) const;
    /// An open offer past its lifetime lapses.
    void Lapse(Offers &offers, long long now) const;
    /// Forgets the games whose offers nobody touched for ForgetAfterMs.
    void Forget(long long now);
    long long NowMs() const;

    GameDatabase &m_database;
    const Clock &m_clock;
    std::mutex m_mutex;
    std::map<int, Offers> m_games;
};
