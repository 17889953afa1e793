/*
 * Keeps each game's relay lines in a map under a shared mutex. Reads take the shared lock and only
 * stamp the entry's last-read time atomically. Keep and Append take the exclusive lock, update the
 * running byte total by each line's Cost, and then evict. Eviction drops roughly the least
 * recently read half of the games until both the game and byte limits hold.
 */
#include "relaycache.h"

#include <algorithm>
#include <mutex>

namespace {

long long Ticks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

} // namespace

// Each line after the first adds 4 bytes for its separator. With two 10-byte lines and a limit of
// 23, the second makes 24 and is left out. A negative `from` starts at 0.
std::vector<std::string> LinesWithin(const std::vector<std::string> &lines, long long from,
                                     std::size_t maximumBytes) {
    std::vector<std::string> taken;
    std::size_t bytes = 0;
    for (auto at = static_cast<std::size_t>(std::max(from, 0LL)); at < lines.size(); ++at) {
        bytes += lines[at].size() + (taken.empty() ? 0 : 4);
        if (!taken.empty() && bytes > maximumBytes)
            break;
        taken.push_back(lines[at]);
    }
    return taken;
}

std::optional<std::vector<std::string>> RelayCache::Lines(int game, long long from,
                                                          std::size_t maximumBytes) {
    std::shared_lock lock(m_mutex);
    auto found = m_games.find(game);
    if (found == m_games.end())
        return std::nullopt;
    found->second.lastRead.store(Ticks(), std::memory_order_relaxed);
    return LinesWithin(found->second.lines, from, maximumBytes);
}

std::size_t RelayCache::Bytes() {
    std::shared_lock lock(m_mutex);
    return m_bytes;
}

void RelayCache::Keep(int game, std::vector<std::string> lines) {
    std::unique_lock lock(m_mutex);
    Entry &entry = m_games[game];
    // Replacing an entry first takes away the old lines' cost, so m_bytes stays the sum over all
    // kept lines.
    for (const std::string &line : entry.lines)
        m_bytes -= Cost(line);
    for (const std::string &line : lines)
        m_bytes += Cost(line);
    entry.lines = std::move(lines);
    entry.lastRead.store(Ticks(), std::memory_order_relaxed);
    MakeRoom();
}

void RelayCache::Append(int game, const std::string &line) {
    std::unique_lock lock(m_mutex);
    auto found = m_games.find(game);
    if (found != m_games.end()) {
        found->second.lines.push_back(line);
        m_bytes += Cost(line);
        MakeRoom();
    }
}

void RelayCache::MakeRoom() {
    while (!m_games.empty() && (m_games.size() > MaximumGames || m_bytes > m_maximumBytes))
        DropLeastRead();
}

void RelayCache::DropLeastRead() {
    std::vector<long long> times;
    for (const auto &item : m_games)
        times.push_back(item.second.lastRead.load(std::memory_order_relaxed));
    // The median last-read time is the cut, and every game read at or before it goes. Ties can
    // drop more than half, and a single game is always dropped, so MakeRoom's loop always ends.
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    const auto cut = *middle;
    std::erase_if(m_games, [this, cut](const auto &item) {
        if (item.second.lastRead.load(std::memory_order_relaxed) > cut)
            return false;
        for (const std::string &line : item.second.lines)
            m_bytes -= Cost(line);
        return true;
    });
}
