#include "sessiontable.h"

#include <sodium.h>

#include <algorithm>

SessionTable::SessionTable(const Clock &clock, SessionStore *store)
    : m_clock(clock), m_store(store) {
    if (!store)
        return;
    const auto now = clock.Now();
    const auto wallNow = clock.WallNow();
    for (const SessionStore::Session &session : store->Live(wallNow)) {
        // A wall clock set back since the session was stored must not lengthen it.
        const auto left =
            std::min(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         session.expires - wallNow),
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(Lifetime));
        m_sessions[session.key] = Session{session.code, now + left, now + left};
    }
}

std::optional<std::string> SessionTable::Begin(int code) {
    unsigned char bytes[TokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * TokenBytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    const std::string token(hex);
    const std::string key = SessionStore::KeyOf(token);
    const auto now = m_clock.Now();
    const auto wallNow = m_clock.WallNow();
    // Logins and logoffs take turns, so that two logins of one account leave the same
    // session in memory and in the store; the requests of everyone else, which need only
    // the table, do not wait for the store's disk.
    std::lock_guard turn(m_storeTurn);
    if (m_store && !m_store->Begin(SessionStore::Session{key, code, wallNow + Lifetime}, wallNow))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    DropExpired(now);
    std::erase_if(m_sessions, [code](const auto &entry) { return entry.second.code == code; });
    m_sessions[key] = Session{code, now + Lifetime, now + Lifetime};
    return token;
}

std::optional<int> SessionTable::UserOf(std::string_view token) {
    // A token of another length was never given out; it is not even looked up.
    if (token.size() != 2 * TokenBytes)
        return std::nullopt;
    const std::string key = SessionStore::KeyOf(token);
    const auto now = m_clock.Now();
    int code = 0;
    bool storeEnd = false;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return std::nullopt;
        Session &session = found->second;
        if (session.expires <= now) {
            m_sessions.erase(found);
            return std::nullopt;
        }
        session.expires = now + Lifetime;
        code = session.code;
        if (m_store && session.expires - session.stored > StoreSlack) {
            session.stored = session.expires;
            storeEnd = true;
        }
    }
    // Written outside the lock: an update cannot bring back a session ended meanwhile.
    if (storeEnd)
        m_store->Extend(key, m_clock.WallNow() + Lifetime);
    return code;
}

std::optional<int> SessionTable::LiveUser(std::string_view token) {
    if (token.size() != 2 * TokenBytes)
        return std::nullopt;
    const std::string key = SessionStore::KeyOf(token);
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(key);
    if (found == m_sessions.end() || found->second.expires <= m_clock.Now())
        return std::nullopt;
    return found->second.code;
}

void SessionTable::End(std::string_view token) {
    const std::string key = SessionStore::KeyOf(token);
    std::lock_guard turn(m_storeTurn);
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return;
        m_sessions.erase(found);
    }
    if (m_store)
        m_store->End(key);
}

void SessionTable::DropExpired(std::chrono::steady_clock::time_point now) {
    std::erase_if(m_sessions, [now](const auto &entry) { return entry.second.expires <= now; });
}
