#pragma once

#include "clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

/// The sessions of the users logged in: each login gets an unguessable token that the
/// programs send with every later request, so that only the user who logged in can act as
/// that user. Thread-safe; kept in memory only, so a restart asks everyone to log in again.
class SessionTable {
public:
    /// Random bytes in a token; written as twice as many hex digits.
    static constexpr std::size_t TokenBytes = 16;
    /// A session not used for this long has ended; the centre pings every few seconds.
    static constexpr std::chrono::minutes Lifetime{5};

    explicit SessionTable(const Clock &clock) : m_clock(clock) {}

    /// Starts a session for the user and returns its token; the user's earlier session
    /// ends, so a login elsewhere takes the account over.
    std::string Begin(int code);
    /// The user whose live session the token is, or nothing; a use keeps the session alive.
    std::optional<int> UserOf(std::string_view token);
    /// Ends the session of the token, if it has one.
    void End(std::string_view token);

private:
    struct Session {
        int code = 0;
        std::chrono::steady_clock::time_point expires;
    };
    /// Forgets the sessions whose time has passed; the caller holds the mutex.
    void DropExpired(std::chrono::steady_clock::time_point now);

    const Clock &m_clock;
    std::mutex m_mutex;
    std::map<std::string, Session, std::less<>> m_sessions;
};
