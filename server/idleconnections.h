#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

/// The connections still sending their request, and the rules that keep them from filling
/// the server:
/// - each must be complete within its time from the connection's start (the event
///   library's own time-out counts from the last byte received, so a client sending one
///   byte every few seconds would never reach it);
/// - one address holds only a few of them for longer than a moment: beyond those, its
///   oldest are closed;
/// - one account's live session, from however many addresses, holds only a few of them the
///   same way;
/// - when the server holds many connections, each new one closes the oldest of all, so a
///   player with a session is served while many addresses hold connections.
/// Only a connection that has sent nothing the server has yet to read, and shows no live
/// session or one holding more than its share, is closed this way: on a busy server a
/// prompt client's request may wait unread in its socket, and then it is no idle one.
/// A connection is closed by shutting its socket down, which the library sees as the client
/// leaving and closes in its own time. Thread-safe.
class IdleConnections {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        /// The time from connecting to the last byte of the request.
        Clock::duration requestTime = std::chrono::seconds(10);
        /// Incomplete requests one address may hold; 0 for no limit.
        std::size_t perAddress = 0;
        /// Connections open at once (complete requests included) above which each new
        /// connection makes room by closing an incomplete one; 0 for never.
        std::size_t pressure = 0;
        /// How long a new connection has before it counts as held: a prompt client sends
        /// its request within this, and several of one address may be connecting at once.
        Clock::duration moment = std::chrono::seconds(1);
        /// Incomplete requests the connections showing one account's live session may hold;
        /// 0 for no limit.
        std::size_t perSession = 0;
    };

    /// Incomplete requests one address may have open at once unless the server is told
    /// otherwise: the programs send theirs at once, and a browser opens a few ahead.
    static constexpr std::size_t UsualPerAddress = 8;
    /// Incomplete requests one account's live session may have open at once: a centre and
    /// its game windows send each request at once, so a player never comes near it.
    static constexpr std::size_t UsualPerSession = 8;

    explicit IdleConnections(Limits limits) : m_limits(limits) {}

    /// A new connection from `address`, known as `key` until Closed; another connection's
    /// socket may be shut down here to make room: returns how many (0 or 1).
    int Opened(const void *key, int socket, const std::string &address, Clock::time_point now);
    /// The connection's header lines carried a live session of the account `user`: it is
    /// closed only after every incomplete connection without one, unless the account holds
    /// more than its share.
    void ShowedSession(const void *key, int user);
    /// The whole request is in: the connection is no longer idle.
    void Completed(const void *key);
    /// The library closes the connection (called before it closes the socket, so a socket
    /// number shut down here is never one that was already reused).
    void Closed(const void *key);
    /// Shuts down the sockets of connections past their time; returns how many.
    int ShutDownLate(Clock::time_point now);
    /// Shuts down the oldest connections of each address and each account that holds more
    /// than its share; returns how many.
    int ShutDownSurplus(Clock::time_point now);

    /// Connections open now, idle or not.
    std::size_t OpenCount() const;
    /// Connections still sending their request.
    std::size_t IdleCount() const;

private:
    struct Idle {
        const void *key;
        int socket;
        Clock::time_point opened;
        Clock::time_point deadline;
        std::string address;
        /// The account whose live session the connection showed; 0 for none.
        int user = 0;
    };
    using Position = std::list<Idle>::iterator;

    /// Shuts the connection's socket down and stops watching it; the caller holds the mutex.
    void ShutDown(Position idle);
    /// Stops watching the connection; the caller holds the mutex.
    void Forget(Position idle);
    /// Whether the connection may be closed to make room: it shows no session, or one that
    /// holds more than its share, and has sent nothing the server has yet to read; the
    /// caller holds the mutex.
    bool Closable(const Idle &idle) const;
    /// Adds to `surplus` the oldest of one group's connections beyond `share`, past their
    /// first moment; the caller holds the mutex.
    void AddSurplus(const std::vector<Position> &group, std::size_t share, Clock::time_point now,
                    std::vector<Position> &surplus) const;

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::size_t m_open = 0;
    /// In arrival order, so also in the order of their deadlines.
    std::list<Idle> m_idle;
    std::unordered_map<const void *, Position> m_byKey;
    /// Each address's idle connections in arrival order; an address has few.
    std::unordered_map<std::string, std::vector<Position>> m_byAddress;
    /// Each account's idle connections that showed its live session, in arrival order.
    std::unordered_map<int, std::vector<Position>> m_bySession;
};
