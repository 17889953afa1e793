#include "seatpresence.h"

namespace {

/// Games kept before the table is swept of games nobody reads any more.
constexpr std::size_t SweptFrom = 1024;
/// How long a game nobody reads stays in the table once it is swept.
constexpr std::chrono::hours KeptUnread{1};
/// News kept for a player who never takes it (a peer that does not poll the game pages).
constexpr std::size_t MaximumNews = 4;

} // namespace

std::string SeatPresence::Words(Change change, std::string_view name) {
    const std::string who(name);
    return change == Change::Left ? who + " saiu do servidor. A partida continua quando voltar."
                                  : who + " voltou ao servidor.";
}

bool SeatPresence::Seen(int game, int player, std::optional<long long> from) {
    const TimePoint now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    if (!m_games.contains(game))
        DropStale(now);
    Seats &seats = m_games[game];
    Seat &own = Of(seats, player);
    Seat &other = Of(seats, 1 - player);
    bool news = false;
    // A window or page started anew reads the relay from its first line, after it had come
    // further; two reads of one window crossing on the way ask from nearby lines instead.
    const bool restarted = own.seen && from == 0 && own.relayFrom > 0;
    const bool returned = own.seen && now - own.last > AbsentAfter;
    if (restarted || (returned && own.toldAway)) {
        // A departure the opponent has not heard yet is no news once the player is back.
        if (!other.news.empty() && other.news.back() == Change::Left) {
            other.news.pop_back();
        } else {
            if (other.news.size() >= MaximumNews)
                other.news.pop_front();
            other.news.push_back(Change::Back);
            news = true;
        }
    }
    if (restarted || returned)
        own.toldAway = false;
    own.seen = true;
    own.last = now;
    if (from)
        own.relayFrom = *from;
    if (other.seen && !other.toldAway && now - other.last > AbsentAfter) {
        other.toldAway = true;
        if (own.news.size() >= MaximumNews)
            own.news.pop_front();
        own.news.push_back(Change::Left);
    }
    return news;
}

bool SeatPresence::HasNews(int game, int player) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_games.find(game);
    if (found == m_games.end())
        return false;
    const Seat &seat = player == 0 ? found->second.first : found->second.second;
    return !seat.news.empty();
}

std::optional<SeatPresence::Change> SeatPresence::Take(int game, int player) {
    std::lock_guard lock(m_mutex);
    const auto found = m_games.find(game);
    if (found == m_games.end())
        return std::nullopt;
    Seat &seat = Of(found->second, player);
    if (seat.news.empty())
        return std::nullopt;
    const Change change = seat.news.front();
    seat.news.pop_front();
    return change;
}

void SeatPresence::Forget(int game) {
    std::lock_guard lock(m_mutex);
    m_games.erase(game);
}

void SeatPresence::DropStale(TimePoint now) {
    if (m_games.size() < SweptFrom)
        return;
    std::erase_if(m_games, [now](const auto &entry) {
        const auto &[first, second] = entry.second;
        return now - first.last > KeptUnread && now - second.last > KeptUnread;
    });
}
