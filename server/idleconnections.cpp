/*
 * Keeps every connection whose request is still incomplete in one list in arrival order, with
 * three indexes (by key, by address, by the account of a shown session) holding iterators into
 * that list; list iterators stay valid when other elements are inserted or erased, and every
 * removal goes through Forget so the list and all indexes stay in step. Opened adds an entry,
 * ShowedSession attaches an account, and Completed and Closed remove it. ShutDownLate,
 * ShutDownSurplus and the pressure check in Opened shut sockets down and forget them at once, so a
 * later Closed for that key finds no entry but still lowers the open count. Public methods take
 * the mutex; the private helpers expect it held.
 */
#include "idleconnections.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <sys/socket.h>

int IdleConnections::Opened(const void *key, int socket, const std::string &address,
                            Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    ++m_open;
    int closed = 0;
    // The count already includes the new connection, but the new one is not in the list yet, so it
    // can never be the one closed: with pressure 100, the 101st connection closes the oldest
    // closable entry, if there is one.
    if (m_limits.pressure && m_open > m_limits.pressure) {
        const Position oldest =
            std::ranges::find_if(m_idle, [this](const Idle &idle) { return Closable(idle); });
        if (oldest != m_idle.end()) {
            ShutDown(oldest);
            closed = 1;
        }
    }
    m_idle.push_back(Idle{key, socket, now, now + m_limits.requestTime, address});
    const Position added = std::prev(m_idle.end());
    m_byKey[key] = added;
    m_byAddress[address].push_back(added);
    return closed;
}

void IdleConnections::ShowedSession(const void *key, int user) {
    std::lock_guard lock(m_mutex);
    const auto found = m_byKey.find(key);
    // A key already completed, closed or shut down, or one that already carries an account, is
    // left as it is: the first session shown stays.
    if (found == m_byKey.end() || found->second->user != 0)
        return;
    found->second->user = user;
    // Kept in arrival order, as the oldest go first.
    std::vector<Position> &held = m_bySession[user];
    // Inserting before the first entry opened later keeps the vector sorted by opening time; an
    // entry with an equal time goes after those already there.
    held.insert(std::ranges::find_if(
                    held, [&](Position other) { return other->opened > found->second->opened; }),
                found->second);
}

void IdleConnections::Completed(const void *key) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        Forget(found->second);
}

void IdleConnections::Closed(const void *key) {
    std::lock_guard lock(m_mutex);
    // The count never wraps below zero if Closed arrives for more connections than Opened counted.
    if (m_open > 0)
        --m_open;
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        Forget(found->second);
}

int IdleConnections::ShutDownLate(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    int late = 0;
    // Entries are appended in arrival order with a fixed request time, so the front has the
    // earliest deadline and the loop stops at the first one not yet late.
    while (!m_idle.empty() && m_idle.front().deadline <= now) {
        ShutDown(m_idle.begin());
        ++late;
    }
    return late;
}

int IdleConnections::ShutDownSurplus(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    // A player sharing the address with a holder of connections is served: the holder's
    // oldest go, never the ones still in their first moment. An account's live session
    // counts like an address, so that one login spread over many addresses holds no more.
    std::vector<Position> surplus;
    // Victims are only collected here, because ShutDown erases from the very vectors these loops
    // walk.
    if (m_limits.perAddress)
        for (const auto &[address, connections] : m_byAddress)
            AddSurplus(connections, m_limits.perAddress, now, surplus);
    if (m_limits.perSession)
        for (const auto &[user, connections] : m_bySession)
            AddSurplus(connections, m_limits.perSession, now, surplus);
    // One connection may be surplus for its address and for its session: it is closed once.
    // (Plain algorithms: clang with this standard library refuses ranges::unique's subrange.)
    const auto byConnection = [](Position a, Position b) { return &*a < &*b; };
    // Sorting by element address puts the same connection found through its address and its
    // session side by side, so unique drops the repeat.
    std::sort(surplus.begin(), surplus.end(), byConnection);
    surplus.erase(std::unique(surplus.begin(), surplus.end()), surplus.end());
    for (const Position idle : surplus)
        ShutDown(idle);
    return static_cast<int>(surplus.size());
}

void IdleConnections::AddSurplus(const std::vector<Position> &group, std::size_t share,
                                 Clock::time_point now, std::vector<Position> &surplus) const {
    std::size_t left = group.size();
    for (const Position idle : group) {
        // The group is in arrival order, so once one entry is still within its moment every later
        // one is too. A connection that is not closable stays counted in left, so with share 8 and
        // 10 entries of which the two oldest are closable and past their moment, both go and the
        // loop stops with 8 left.
        if (left <= share || now - idle->opened < m_limits.moment)
            break;
        if (Closable(*idle)) {
            surplus.push_back(idle);
            --left;
        }
    }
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
    // Every tracked entry is indexed under its address, so the find here is expected to succeed.
    std::erase(address->second, idle);
    if (address->second.empty())
        m_byAddress.erase(address);
    // Only entries with a nonzero account are in the session index.
    if (idle->user != 0) {
        const auto session = m_bySession.find(idle->user);
        std::erase(session->second, idle);
        if (session->second.empty())
            m_bySession.erase(session);
    }
    m_idle.erase(idle);
}

bool IdleConnections::Closable(const Idle &idle) const {
    // A connection showing a session is kept unless a per-session limit is set and that session
    // holds more than its limit.
    if (idle.user != 0 &&
        (!m_limits.perSession || m_bySession.at(idle.user).size() <= m_limits.perSession))
        return false;
    int unread = 0;
    // FIONREAD reports the bytes waiting in the socket; a failed ioctl also counts as closable.
    return !(::ioctl(idle.socket, FIONREAD, &unread) == 0 && unread > 0);
}
