#pragma once

#include "challengeline.h"
#include "clock.h"
#include "gamedatabase.h"
#include "presenceregister.h"
#include "waitingreads.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

/// The open challenges: at most one per player, each offered to everyone on line until the
/// first acceptance makes it a game with colours the server draws, its poster withdraws it,
/// or it lapses (the poster leaves, or starts another game). Kept in memory only, like
/// presence: after a restart nobody is on line and no challenge is open. Thread-safe.
class ChallengeBoard {
public:
    /// Draws whether the poster plays white; the real draw is not predictable by anyone.
    using ColourDraw = std::function<bool()>;

    /// The most challenges one player may post in PostingWindow: enough to change one's
    /// mind a few times, too few to keep everyone's list talking.
    static constexpr std::size_t MaximumPostsPerWindow = 6;
    static constexpr std::chrono::minutes PostingWindow{10};
    /// The most challenge lines one ping gets, the newest kept.
    static constexpr std::size_t MaximumListed = 200;

    /// With `waiting`, every change wakes the held pings of the players on line.
    ChallengeBoard(GameDatabase &database, PresenceRegister &presence, const Clock &clock,
                   WaitingReads *waiting = nullptr, ColourDraw draw = FairDraw);

    /// What became of a request: nothing refused it, or the reason (Challenge::Refusal).
    struct Result {
        std::string_view refusal;
        /// Accept: the challenge as the accepting player now sees it, with its game.
        Challenge::Line line;
        bool Ok() const { return refusal.empty(); }
    };

    /// `poster` offers a game with `control`, rated when `rated` (only with a clock).
    Result Post(int poster, const TimeControl &control, bool rated);
    /// `poster` withdraws their open challenge; Gone when there is none.
    Result Withdraw(int poster);
    /// `player` accepts the challenge `id`: exactly one of several acceptances racing makes
    /// the game, the others are told Taken.
    Result Accept(int player, long long id);
    /// The poster of challenge `id` started its window for the game: the line can go.
    Result Started(int poster, long long id);
    /// The player's open challenge lapses, and with `left` the news of a taken one too:
    /// the player left, or began another game.
    void Lapse(int player, bool left = false);

    /// The challenge lines `reader` gets, beside the presence lines of `onLine`: the others'
    /// open challenges, and the reader's own, open or taken. Challenges whose poster is no
    /// longer on line lapse here.
    std::string Lines(int reader, const std::vector<PresenceRegister::Entry> &onLine);

    /// The real draw of colours.
    static bool FairDraw();

private:
    struct Posted {
        Challenge::Line line; ///< as the others see it: opponent the poster
        int accepter = 0;     ///< once taken
        std::string accepterName;
    };

    /// Wakes the held pings of everyone on line; called without the mutex.
    void Announce();
    /// Forgets the post times older than PostingWindow; the caller holds the mutex.
    void ForgetOldPosts(std::chrono::steady_clock::time_point now);

    GameDatabase &m_database;
    PresenceRegister &m_presence;
    const Clock &m_clock;
    WaitingReads *m_waiting;
    ColourDraw m_draw;
    std::mutex m_mutex;
    long long m_lastId = 0;
    /// Open challenges by poster.
    std::map<int, Posted> m_open;
    /// Challenges that became games, by poster, until the poster's centre started its window.
    std::map<int, Posted> m_taken;
    /// When each player posted lately.
    std::map<int, std::deque<std::chrono::steady_clock::time_point>> m_posts;
};
