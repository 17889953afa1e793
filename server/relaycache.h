#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

/// The relay lines of recently read games kept in memory, so that the polls of every game
/// window (one a second per player) are answered without waiting for the database, whose
/// lock is held while a new line is synced to disk. The owner fills and extends an entry
/// only while it holds its database lock, so an entry always equals the stored lines.
class RelayCache {
public:
    /// How many games are kept; the least recently read go first.
    static constexpr std::size_t MaximumGames = 4096;
    /// How much text is kept, counting each line's bookkeeping too.
    static constexpr std::size_t MaximumBytes = 64 * 1024 * 1024;

    /// The game's lines from position `from` on, or nothing when the game is not kept.
    std::optional<std::vector<std::string>> Lines(int game, long long from);
    /// Keeps a game's complete lines, read from the database.
    void Keep(int game, std::vector<std::string> lines);
    /// Adds a line just stored to a kept game; a game not kept is left to be read later.
    void Append(int game, const std::string &line);

private:
    struct Entry {
        std::vector<std::string> lines;
        /// When the game was last read (steady clock ticks), for choosing which games to
        /// drop; atomic because readers share the lock.
        std::atomic<long long> lastRead{0};
    };

    /// Drops the least recently read half when the cache is full.
    void MakeRoom();
    /// The memory a line takes in the cache.
    static std::size_t Cost(const std::string &line) { return line.size() + sizeof(std::string); }

    std::shared_mutex m_mutex;
    std::map<int, Entry> m_games;
    std::size_t m_bytes = 0;
};
