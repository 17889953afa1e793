#pragma once

#include "clock.h"

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Whether each player of a game still has the game open, as the server sees it from the
/// player's reads of the relay and polls of the game pages: a player whose reads stopped has
/// left (the window or page closed, crashed or lost its link, even while the centre stays
/// logged in), and one who reads again after that, or starts reading the relay from its
/// first line again (a window started anew catching up), has come back. Each change is kept
/// as news for the opponent, who hears it through the game pages. Thread-safe.
class SeatPresence {
public:
    /// How long a player may go without reading before counting as gone: longer than a held
    /// read (WaitingRead::MaximumSeconds) plus a failed read's pause, so that a player who
    /// only waits is never called gone.
    static constexpr std::chrono::seconds AbsentAfter{40};
    /// What the opponent is told.
    enum class Change { Left, Back };

    /// The news in words, for the player whose opponent is `name`: the same sentences for a
    /// page and a window, whichever of them left.
    static std::string Words(Change change, std::string_view name);

    explicit SeatPresence(const Clock &clock) : m_clock(clock) {}

    /// `player` (0 white, 1 black) read the game: the relay from line `from`, or the game
    /// pages when `from` is nothing. Notes a return of `player` for the opponent, and the
    /// opponent's absence for `player`. Returns whether the opponent got news, so that its
    /// held reads may be woken.
    bool Seen(int game, int player, std::optional<long long> from);
    /// Whether news waits for `player`.
    bool HasNews(int game, int player) const;
    /// The oldest news for `player`, taken out.
    std::optional<Change> Take(int game, int player);
    /// Drops a game that is over.
    void Forget(int game);

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Seat {
        bool seen = false;
        TimePoint last;
        long long relayFrom = 0;
        /// Whether the opponent was told this player left (and not yet that it came back).
        bool toldAway = false;
        /// News about the opponent, oldest first.
        std::deque<Change> news;
    };
    using Seats = std::pair<Seat, Seat>;
    static Seat &Of(Seats &seats, int player) { return player == 0 ? seats.first : seats.second; }
    /// Drops games nobody read for long, once the table grows; the caller holds the mutex.
    void DropStale(TimePoint now);

    const Clock &m_clock;
    mutable std::mutex m_mutex;
    std::map<int, Seats> m_games;
};
