#include "spectatorseats.h"

#include "watchstate.h"

std::string SpectatorSeats::Take(int game, int spectator) {
    std::lock_guard lock(m_mutex);
    const TimePoint now = m_clock.Now();
    DropLapsed(now);
    auto &games = m_bySpectator[spectator];
    if (const auto seat = games.find(game); seat != games.end()) {
        seat->second = now;
        return {};
    }
    std::string why;
    if (games.size() >= m_limits.perSpectator)
        why = WatchRefusal::TooManyGames;
    else if (m_perGame[game] >= m_limits.perGame)
        why = WatchRefusal::GameFull;
    if (!why.empty()) {
        if (games.empty())
            m_bySpectator.erase(spectator);
        if (m_perGame[game] == 0)
            m_perGame.erase(game);
        return why;
    }
    games.emplace(game, now);
    ++m_perGame[game];
    return {};
}

void SpectatorSeats::Leave(int game, int spectator) {
    std::lock_guard lock(m_mutex);
    const auto games = m_bySpectator.find(spectator);
    if (games == m_bySpectator.end() || games->second.erase(game) == 0)
        return;
    if (games->second.empty())
        m_bySpectator.erase(games);
    if (--m_perGame[game] == 0)
        m_perGame.erase(game);
}

std::size_t SpectatorSeats::Spectators(int game) const {
    std::lock_guard lock(m_mutex);
    DropLapsed(m_clock.Now());
    const auto count = m_perGame.find(game);
    return count == m_perGame.end() ? 0 : count->second;
}

void SpectatorSeats::DropLapsed(TimePoint now) const {
    // Every seat is looked at: there are at most perSpectator for each logged-in player.
    for (auto spectator = m_bySpectator.begin(); spectator != m_bySpectator.end();) {
        auto &games = spectator->second;
        for (auto seat = games.begin(); seat != games.end();) {
            if (now - seat->second < m_limits.lapse) {
                ++seat;
                continue;
            }
            if (--m_perGame[seat->first] == 0)
                m_perGame.erase(seat->first);
            seat = games.erase(seat);
        }
        spectator = games.empty() ? m_bySpectator.erase(spectator) : std::next(spectator);
    }
}
