#pragma once

#include "clock.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

/// Who watches which game, so that watching stays cheap for the players: a game has at most
/// so many spectators and a spectator watches at most so many games at once. A seat is kept by
/// reading and lapses when its spectator has not read for a while (a window closed without
/// saying so), or at once when the spectator leaves. Thread-safe.
class SpectatorSeats {
public:
    struct Limits {
        /// Spectators of one game at once.
        std::size_t perGame = 50;
        /// Games one spectator watches at once.
        std::size_t perSpectator = 3;
        /// A seat not read for this long is free: longer than a held read (WaitingRead)
        /// and a failed one retried, so a watching window never loses its seat.
        std::chrono::seconds lapse{60};
    };

    explicit SpectatorSeats(const Clock &clock) : SpectatorSeats(clock, Limits{}) {}
    SpectatorSeats(const Clock &clock, Limits limits) : m_clock(clock), m_limits(limits) {}

    /// Seats `spectator` (a user code) at `game`, or keeps the seat it has: empty when seated,
    /// else why a limit refuses it.
    std::string Take(int game, int spectator);
    /// The spectator stops watching the game.
    void Leave(int game, int spectator);
    /// The game's spectators now.
    std::size_t Spectators(int game) const;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    /// A seat by its last read: the last read, the spectator, the game.
    using ReadSeat = std::tuple<TimePoint, int, int>;
    /// Frees the seats not read within the lapse, oldest read first, so that a read costs
    /// the seats it frees and not every seat of every spectator; the caller holds the mutex.
    void DropLapsed(TimePoint now) const;
    /// Frees one seat; the caller holds the mutex.
    void Free(int game, int spectator) const;

    const Clock &m_clock;
    const Limits m_limits;
    mutable std::mutex m_mutex;
    /// The last read of each seat, by spectator and game; the count of each game's seats.
    mutable std::map<int, std::map<int, TimePoint>> m_bySpectator;
    mutable std::map<int, std::size_t> m_perGame;
    /// The same seats ordered by their last read.
    mutable std::set<ReadSeat> m_byRead;
};
