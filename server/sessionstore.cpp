/*
 * Turns the table's sessions into database rows and back: a token is kept only as the hex of its
 * libsodium generic hash, and times as whole seconds through StoredTime.
 */
#include "sessionstore.h"

#include <sodium.h>

namespace {

/// Whole seconds since 1970 UTC, rounded up so that a stored end is never earlier than the
/// session's.
long long StoredTime(SessionStore::WallTime time) {
    // Rounding up turns an end at 12.3 s into 13 s.
    return std::chrono::ceil<std::chrono::seconds>(time.time_since_epoch()).count();
}

} // namespace

std::string SessionStore::KeyOf(std::string_view token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(token.data()),
                       token.size(), nullptr, 0);
    // Two hex digits per byte, plus the terminating NUL that sodium_bin2hex writes.
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

std::vector<SessionStore::Session> SessionStore::Live(WallTime now) {
    std::vector<Session> sessions;
    const auto stored = m_database.LiveSessions(StoredTime(now));
    // A failed read gives an empty list, so no stored session goes on.
    if (!stored)
        return sessions;
    for (const StoredSession &row : *stored)
        sessions.push_back(
            Session{row.tokenHash, row.code, WallTime(std::chrono::seconds(row.expires))});
    return sessions;
}

bool SessionStore::Begin(const Session &session, WallTime now) {
    // Only Outcome::Done counts as stored; any other outcome returns false.
    return m_database.BeginSession(
               StoredSession{session.key, session.code, StoredTime(session.expires)},
               StoredTime(now)) == GameDatabase::Outcome::Done;
}

void SessionStore::Extend(std::string_view key, WallTime expires) {
    m_database.ExtendSession(key, StoredTime(expires));
}

void SessionStore::End(std::string_view key) {
    m_database.EndSession(key);
}
