#pragma once

#include <chrono>
#include <map>
#include <mutex>

/// The connections still sending their request, each with the time it must be complete by.
/// The event library's own time-out counts from the last byte received, so a client that
/// sends one byte every few seconds would never reach it; this bound counts from the
/// connection's start. A late connection has its socket shut down, which the library sees
/// as the client leaving and closes in its own time.
class RequestDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    explicit RequestDeadlines(Clock::duration allowed) : m_allowed(allowed) {}

    /// Starts watching a connection; `key` names it until Forget.
    void Watch(const void *key, int socket, Clock::time_point now);
    /// Stops watching: the request arrived whole, or the library is closing the connection
    /// (called before the library closes the socket, so a socket number shut down here is
    /// never one that was already reused).
    void Forget(const void *key);
    /// Shuts down the sockets of connections past their deadline; returns how many.
    int ShutDownLate(Clock::time_point now);

private:
    struct Watched {
        int socket;
        Clock::time_point deadline;
    };

    const Clock::duration m_allowed;
    std::mutex m_mutex;
    std::map<const void *, Watched> m_watched;
};
