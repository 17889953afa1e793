/*
 * Keeps every seat in two indexes under one mutex: by spectator then game with its last read, and
 * a set ordered by last read, plus a count of seats per game. Take and Spectators first drop
 * lapsed seats from the oldest end of the set, so Free must update all three together.
 */
#include "spectatorseats.h"

#include "watchstate.h"

std::string SpectatorSeats::Take(int game, int spectator) {
    std::lock_guard lock(m_mutex);
    const TimePoint now = m_clock.Now();
    DropLapsed(now);
    auto &games = m_bySpectator[spectator];
    if (const auto seat = games.find(game); seat != games.end()) {
        // The read time is part of the set's key, so the old entry goes before the time changes;
        // left behind, it would free the seat early.
        m_byRead.erase({seat->second, spectator, game});
        seat->second = now;
        m_byRead.emplace(now, spectator, game);
        return {};
    }
    std::string why;
    if (games.size() >= m_limits.perSpectator)
        why = WatchRefusal::TooManyGames;
    else if (m_perGame[game] >= m_limits.perGame)
        why = WatchRefusal::GameFull;
    // The operator[] lookups above created entries; a refusal erases them when empty.
    if (!why.empty()) {
        if (games.empty())
            m_bySpectator.erase(spectator);
        if (m_perGame[game] == 0)
            m_perGame.erase(game);
        return why;
    }
    games.emplace(game, now);
    m_byRead.emplace(now, spectator, game);
    ++m_perGame[game];
    return {};
}

void SpectatorSeats::Leave(int game, int spectator) {
    std::lock_guard lock(m_mutex);
    Free(game, spectator);
}

std::size_t SpectatorSeats::Spectators(int game) const {
    std::lock_guard lock(m_mutex);
    DropLapsed(m_clock.Now());
    const auto count = m_perGame.find(game);
    return count == m_perGame.end() ? 0 : count->second;
}

void SpectatorSeats::DropLapsed(TimePoint now) const {
    while (!m_byRead.empty()) {
        const auto [read, spectator, game] = *m_byRead.begin();
        // The set is ordered by read time, so the first seat still within the lapse ends the
        // sweep.
        if (now - read < m_limits.lapse)
            return;
        Free(game, spectator);
    }
}

void SpectatorSeats::Free(int game, int spectator) const {
    const auto games = m_bySpectator.find(spectator);
    if (games == m_bySpectator.end())
        return;
    const auto seat = games->second.find(game);
    if (seat == games->second.end())
        return;
    m_byRead.erase({seat->second, spectator, game});
    games->second.erase(seat);
    if (games->second.empty())
        m_bySpectator.erase(games);
    if (--m_perGame[game] == 0)
        m_perGame.erase(game);
}
