#pragma once

#include "clock.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

/// The reads held until their game has news: a relay line, a result, an interruption, a
/// resent move, or the moment the server's clock ends the game; or, for a user's presence
/// list, until an invitation to or from the user changes. A held read is woken to look
/// again when its game changes, its clock's end comes or its wait ends, and to answer with
/// what it has when its client leaves, a newer read of the same game and player takes its
/// place, or the server stops. Holding one costs a suspended connection and an
/// entry here, never a thread. Limits keep one client from holding many: one read per game
/// and player, a few per session and per address, and a ceiling for all. Thread-safe; the
/// wakers run outside its lock.
class WaitingReads {
public:
    using Clock = ::Clock;
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Why a held read is woken.
    enum class Wake {
        /// The game changed, its clock's end came or the wait ended: run the page again.
        News,
        /// The wait is cut (the client left, a newer read replaced it, the server stops):
        /// answer now.
        Answer,
    };
    using Waker = std::function<void(Wake)>;

    struct Limits {
        /// Reads held for one account's session at once; 0 for no limit.
        std::size_t perSession = 4;
        /// Reads held for one client address at once; 0 for no limit.
        std::size_t perAddress = 16;
        /// Reads held at once, from everyone; 0 for no limit.
        std::size_t total = 0;
    };

    /// Who holds a read.
    struct Reader {
        int game = 0;
        /// The reading player (0 white, 1 black, or SpectatorOf a spectator); nothing when
        /// the server cannot tell, and then no other read replaces this one.
        std::optional<int> player;
        /// The account whose live session the request showed; 0 for none.
        int user = 0;
        std::string address;
        /// The connection's socket, watched for the client leaving; -1 for none.
        int socket = -1;
    };

    /// What Hold did.
    enum class Held {
        /// Held: the waker will be called once.
        Yes,
        /// The game changed since `seen`: run the page again now (the waker is not kept).
        Changed,
        /// The server stops: answer now.
        Stopping,
        /// A limit refuses it; the reason is in `why`.
        Refused,
    };

    /// `clockEnd` tells when the server's clock ends a game (a time-out, an overdue first
    /// move) if nothing comes first; `clock` gives the time of waits and clock ends alike.
    WaitingReads(const Clock &clock, Limits limits,
                 std::function<std::optional<TimePoint>(int game)> clockEnd = {});

    /// What a user's held presence pings wait on, in place of a game: games are numbered
    /// from 1, so the negated code names no game.
    static int PresenceOf(int code) { return -code; }
    /// A spectator's place among a game's readers, past the players' 0 and 1, so that a
    /// newer read of the same spectator replaces the older as a player's does.
    static int SpectatorOf(int code) { return 2 + code; }
    /// The game's count of changes, to be read before its page runs and given to Hold.
    std::uint64_t Version(int game) const;
    /// The time of the waits, from the clock given.
    TimePoint Now() const { return m_clock.Now(); }
    /// Holds a read of `reader` until `end`, unless the game changed since `seen` or a limit
    /// refuses it; an older read of the same game and player is answered at once.
    Held Hold(const Reader &reader, std::uint64_t seen, TimePoint end, Waker waker,
              std::string *why = nullptr);
    /// The game has news: its held reads look again.
    void Changed(int game);
    /// Who is on line changed: every held presence ping looks again.
    void ChangedPresence();
    /// Wakes the reads whose wait has ended or whose game's clock end has come, to look a
    /// last time, and answers those whose client has left; called a few times a second.
    void WakeDue();
    /// Answers every held read, and holds no more.
    void Stop();
    /// Reads held now.
    std::size_t Count() const;

private:
    struct Entry {
        Reader reader;
        TimePoint end;
        std::optional<TimePoint> clockEnd;
        Waker waker;
        /// Its place in the order reads were held: m_held keeps that order.
        std::uint64_t number;
    };
    using Position = std::list<Entry>::iterator;

    /// Stops holding the read and hands back its waker; the caller holds the mutex.
    Waker Release(Position entry);
    /// The reason a limit refuses a read of `reader`, or empty; the caller holds the mutex.
    std::string LimitReason(const Reader &reader) const;

    const Clock &m_clock;
    const Limits m_limits;
    const std::function<std::optional<TimePoint>(int game)> m_clockEnd;
    mutable std::mutex m_mutex;
    bool m_stopping = false;
    std::list<Entry> m_held;
    std::uint64_t m_nextNumber = 0;
    /// Each game's count of changes, in a slot shared with other games: a change of one
    /// only makes the other's readers look again, and the table never grows.
    std::array<std::uint64_t, 4096> m_versions{};
    std::multimap<int, Position> m_byGame;
    std::map<std::pair<int, int>, Position> m_byPlayer;
    std::unordered_map<int, std::size_t> m_perUser;
    std::unordered_map<std::string, std::size_t> m_perAddress;
};
