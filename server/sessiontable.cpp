#include "sessiontable.h"

#include <sodium.h>

std::string SessionTable::Begin(int code) {
    unsigned char bytes[TokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * TokenBytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    const std::string token(hex);
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    DropExpired(now);
    std::erase_if(m_sessions, [code](const auto &entry) { return entry.second.code == code; });
    m_sessions[token] = Session{code, now + Lifetime};
    return token;
}

std::optional<int> SessionTable::UserOf(std::string_view token) {
    // A token of another length was never given out; it is not even looked up.
    if (token.size() != 2 * TokenBytes)
        return std::nullopt;
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(token);
    if (found == m_sessions.end())
        return std::nullopt;
    if (found->second.expires <= now) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    found->second.expires = now + Lifetime;
    return found->second.code;
}

void SessionTable::End(std::string_view token) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_sessions.find(token); found != m_sessions.end())
        m_sessions.erase(found);
}

void SessionTable::DropExpired(std::chrono::steady_clock::time_point now) {
    std::erase_if(m_sessions, [now](const auto &entry) { return entry.second.expires <= now; });
}
