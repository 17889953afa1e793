#include "presenceregister.h"

#include <algorithm>

void PresenceRegister::Ping(int code, const std::string &name, const std::string &address) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    const auto found = m_users.find(code);
    const bool stayed = found != m_users.end() && now - found->second.lastPing <= Lifetime;
    m_users[code] = Seen{name, address, stayed ? found->second.since : now, now};
}

void PresenceRegister::Logoff(int code) {
    std::lock_guard lock(m_mutex);
    m_users.erase(code);
}

std::vector<PresenceRegister::Entry> PresenceRegister::OnLine() {
    const auto now = m_clock.Now();
    std::vector<Entry> entries;
    std::lock_guard lock(m_mutex);
    for (auto it = m_users.begin(); it != m_users.end();) {
        if (now - it->second.lastPing > Lifetime) {
            it = m_users.erase(it);
            continue;
        }
        entries.push_back(Entry{it->first, it->second.name, it->second.address, it->second.since});
        ++it;
    }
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
