#pragma once

#include "clock.h"
#include "sessionstore.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

/// The sessions of the users logged in: each login gets an unguessable token that the
/// programs send with every later request, so that only the user who logged in can act as
/// that user. Thread-safe. Sessions are found by the hash of their token, the key the store
/// keeps them under, so that the sessions taken up from the store after a restart are found
/// like the others.
class SessionTable {
public:
    /// Random bytes in a token; written as twice as many hex digits.
    static constexpr std::size_t TokenBytes = 16;
    /// A session not used for this long has ended; the centre pings every few seconds.
    static constexpr std::chrono::minutes Lifetime{5};
    /// How far the stored end of a session may fall behind its end in memory before a use
    /// writes it again. Relay polls come every second, so not every use writes; after a
    /// restart a session ends at most this much early.
    static constexpr std::chrono::minutes StoreSlack{1};

    /// Sessions kept in `store` as well, when there is one, and the stored ones that have
    /// not ended go on at once; without a store a restart ends every session.
    explicit SessionTable(const Clock &clock, SessionStore *store = nullptr);

    /// Starts a session for the user and returns its token; the user's earlier session
    /// ends, so a login elsewhere takes the account over. Nothing when the session could
    /// not be stored: a token that a restart would end, while the earlier one came back,
    /// is not handed out.
    std::optional<std::string> Begin(int code);
    /// The user whose live session the token is, or nothing; a use keeps the session alive.
    std::optional<int> UserOf(std::string_view token);
    /// The user whose live session the token is, or nothing; unlike UserOf, looking does
    /// not keep it alive and never waits for the store.
    std::optional<int> LiveUser(std::string_view token);
    /// Ends the session of the token, if it has one.
    void End(std::string_view token);

private:
    struct Session {
        int code = 0;
        std::chrono::steady_clock::time_point expires;
        /// The end last written to the store, on the steady clock.
        std::chrono::steady_clock::time_point stored;
    };
    /// Forgets the sessions whose time has passed; the caller holds the mutex.
    void DropExpired(std::chrono::steady_clock::time_point now);

    const Clock &m_clock;
    SessionStore *m_store;
    /// Guards the table in memory.
    std::mutex m_mutex;
    /// Taken by logins and logoffs, which write the store, one at a time.
    std::mutex m_storeTurn;
    std::map<std::string, Session, std::less<>> m_sessions;
};
