#pragma once

#include "gamedatabase.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

/// Keeps the sessions of the logins in the database, so that a restart of the server does
/// not end them. Only a hash of each token is stored: a copy of the database file gives
/// nobody a token that works. Ends are stored as wall-clock time, because a steady clock
/// starts again with the process.
class SessionStore {
public:
    using WallTime = std::chrono::system_clock::time_point;

    /// A session as the store knows it.
    struct Session {
        /// The hash of its token (KeyOf).
        std::string key;
        /// Its user.
        int code = 0;
        /// When it ends if it is not used again.
        WallTime expires;
    };

    explicit SessionStore(GameDatabase &database) : m_database(database) {}

    /// The key a session is kept under, in hex digits: a hash of its token, from which the
    /// token cannot be found.
    static std::string KeyOf(std::string_view token);

    /// The stored sessions that have not ended by `now`; the ended ones are forgotten.
    /// Nothing when the database fails.
    std::vector<Session> Live(WallTime now);
    /// Stores a new session in place of the earlier ones of its user, and forgets the
    /// sessions ended by `now`; false when the database failed and nothing was stored.
    bool Begin(const Session &session, WallTime now);
    /// Moves the stored end of a session. A failure is not reported: the stored end only
    /// falls behind, and the next extension writes it again.
    void Extend(std::string_view key, WallTime expires);
    /// Forgets a session. A failure is not reported: the row then lasts until its end.
    void End(std::string_view key);

private:
    GameDatabase &m_database;
};
