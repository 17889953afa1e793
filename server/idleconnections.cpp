#include "idleconnections.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <sys/socket.h>

void IdleConnections::Opened(const void *key, int socket, const std::string &address,
                             Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    ++m_open;
    if (m_limits.pressure && m_open > m_limits.pressure) {
        const Position oldest = std::ranges::find_if(m_idle, Closable);
        if (oldest != m_idle.end())
            ShutDown(oldest);
    }
    m_idle.push_back(Idle{key, socket, now, now + m_limits.requestTime, address});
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

int IdleConnections::ShutDownSurplus(Clock::time_point now) {
    if (!m_limits.perAddress)
        return 0;
    std::lock_guard lock(m_mutex);
    // A player sharing the address with a holder of connections is served: the holder's
    // oldest go, never the ones still in their first moment.
    std::vector<Position> surplus;
    for (const auto &[address, connections] : m_byAddress) {
        std::size_t left = connections.size();
        for (const Position idle : connections) {
            if (left <= m_limits.perAddress || now - idle->opened < m_limits.moment)
                break;
            if (Closable(*idle)) {
                surplus.push_back(idle);
                --left;
            }
        }
    }
    for (const Position idle : surplus)
        ShutDown(idle);
    return static_cast<int>(surplus.size());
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

bool IdleConnections::Closable(const Idle &idle) {
    int unread = 0;
    return !idle.session && !(::ioctl(idle.socket, FIONREAD, &unread) == 0 && unread > 0);
}
