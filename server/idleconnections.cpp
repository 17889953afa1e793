#include "idleconnections.h"

#include <algorithm>
#include <sys/socket.h>

void IdleConnections::Opened(const void *key, int socket, const std::string &address,
                             Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    ++m_open;
    std::vector<Position> &fromAddress = m_byAddress[address];
    if (m_limits.perAddress && fromAddress.size() >= m_limits.perAddress) {
        // A player sharing the address with a holder of connections is served: the
        // holder's oldest goes. Only when all of them show a session is the new one refused.
        const Position oldest = OldestWithoutSession(&fromAddress);
        if (oldest == m_idle.end()) {
            ::shutdown(socket, SHUT_RDWR);
            return;
        }
        ShutDown(oldest);
    }
    if (m_limits.pressure && m_open > m_limits.pressure) {
        const Position oldest = OldestWithoutSession(nullptr);
        if (oldest != m_idle.end())
            ShutDown(oldest);
    }
    m_idle.push_back(Idle{key, socket, now + m_limits.requestTime, address});
    const Position added = std::prev(m_idle.end());
    m_byKey[key] = added;
    m_byAddress[address].push_back(added);
}

void IdleConnections::ShowedSession(const void *key) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        found->second->session = true;
}

void IdleConnections::Completed(const void *key) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        Forget(found->second);
}

void IdleConnections::Closed(const void *key) {
    std::lock_guard lock(m_mutex);
    if (m_open > 0)
        --m_open;
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        Forget(found->second);
}

int IdleConnections::ShutDownLate(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    int late = 0;
    while (!m_idle.empty() && m_idle.front().deadline <= now) {
        ShutDown(m_idle.begin());
        ++late;
    }
    return late;
}

std::size_t IdleConnections::OpenCount() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

std::size_t IdleConnections::IdleCount() const {
    std::lock_guard lock(m_mutex);
    return m_idle.size();
}

void IdleConnections::ShutDown(Position idle) {
    ::shutdown(idle->socket, SHUT_RDWR);
    Forget(idle);
}

void IdleConnections::Forget(Position idle) {
    m_byKey.erase(idle->key);
    const auto address = m_byAddress.find(idle->address);
    std::erase(address->second, idle);
    if (address->second.empty())
        m_byAddress.erase(address);
    m_idle.erase(idle);
}

IdleConnections::Position
IdleConnections::OldestWithoutSession(const std::vector<Position> *address) {
    if (address) {
        const auto found = std::ranges::find_if(*address, [](Position p) { return !p->session; });
        return found == address->end() ? m_idle.end() : *found;
    }
    return std::ranges::find_if(m_idle, [](const Idle &idle) { return !idle.session; });
}
