/*
 * Keeps one entry per user code, holding name, address, arrival time and last ping, plus a change
 * counter that callers compare to see whether the list moved, all under one mutex. Ping and Logoff
 * write the map. Changes and OnLine first drop users silent for more than Lifetime, counting each
 * drop as a change. IsOnLine only checks the age and removes nothing.
 */
#include "presenceregister.h"

#include <algorithm>

void PresenceRegister::Ping(int code, const std::string &name, const std::string &address) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    const auto found = m_users.find(code);
    // A ping exactly Lifetime after the last one still counts as staying. An entry older than that
    // which was not yet forgotten counts as a new arrival, so `since` restarts.
    const bool stayed = found != m_users.end() && now - found->second.lastPing <= Lifetime;
    // A changed name counts as a change, since the list shows it. A changed address alone does
    // not.
    if (!stayed || found->second.name != name)
        ++m_changes;
    m_users[code] = Seen{name, address, stayed ? found->second.since : now, now};
}

void PresenceRegister::Logoff(int code) {
    std::lock_guard lock(m_mutex);
    // erase returns 0 or 1, so logging off an absent user counts nothing.
    m_changes += m_users.erase(code);
}

void PresenceRegister::ForgetSilent(std::chrono::steady_clock::time_point now) {
    // erase_if returns the number removed, so each silent user forgotten adds one change.
    m_changes += std::erase_if(m_users, [now](const auto &user) {
        return now - user.second.lastPing > Lifetime;
    });
}

std::uint64_t PresenceRegister::Changes() {
    std::lock_guard lock(m_mutex);
    ForgetSilent(m_clock.Now());
    return m_changes;
}

std::vector<PresenceRegister::Entry> PresenceRegister::OnLine() {
    const auto now = m_clock.Now();
    std::vector<Entry> entries;
    std::lock_guard lock(m_mutex);
    ForgetSilent(now);
    for (const auto &[code, seen] : m_users)
        entries.push_back(Entry{code, seen.name, seen.address, seen.since});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.name != b.name ? a.name < b.name : a.code < b.code;
    });
    return entries;
}

bool PresenceRegister::IsOnLine(int code) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    const auto found = m_users.find(code);
    return found != m_users.end() && now - found->second.lastPing <= Lifetime;
}
