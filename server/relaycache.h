#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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
    /// How many games are kept; the least recently read go first. More than the games of
    /// all the reads the front end holds at once, so that a held read woken by a new line
    /// finds it here instead of waiting for the database while it syncs other games' writes.
    static constexpr std::size_t MaximumGames = 16384;
    /// How much text is kept, counting each line's bookkeeping too.
    static constexpr std::size_t MaximumBytes = 64 * 1024 * 1024;

    /// A cache that keeps at most `maximumBytes` of text.
    explicit RelayCache(std::size_t maximumBytes = MaximumBytes) : m_maximumBytes(maximumBytes) {}

    /// The game's lines from position `from` on, as LinesWithin takes them, or nothing when
    /// the game is not kept.
    std::optional<std::vector<std::string>> Lines(int game, long long from,
                                                  std::size_t maximumBytes = SIZE_MAX);
    /// Keeps a game's complete lines, read from the database.
    void Keep(int game, std::vector<std::string> lines);
    /// Adds a line just stored to a kept game; a game not kept is left to be read later.
    void Append(int game, const std::string &line);
    /// The memory the kept text takes now, as counted against the limit.
    std::size_t Bytes();

private:
    struct Entry {
        std::vector<std::string> lines;
        /// When the game was last read (steady clock ticks), for choosing which games to
        /// drop; atomic because readers share the lock.
        std::atomic<long long> lastRead{0};
    };

    /// Drops the least recently read half of the games while the cache is over its limits.
    void MakeRoom();
    /// Drops the least recently read half of the games, at least one.
    void DropLeastRead();
    /// The memory a line takes in the cache.
    static std::size_t Cost(const std::string &line) { return line.size() + sizeof(std::string); }

    const std::size_t m_maximumBytes;
    std::shared_mutex m_mutex;
    std::map<int, Entry> m_games;
    std::size_t m_bytes = 0;
};

/// The lines from position `from` on, stopping before the one that would take the lines and
/// their "<BR>" separators past `maximumBytes`; the first line is always taken, so a reader
/// always moves on.
std::vector<std::string> LinesWithin(const std::vector<std::string> &lines, long long from,
                                     std::size_t maximumBytes);
