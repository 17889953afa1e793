/*
 * Keeps a mutex-guarded map from connection key to socket and absolute deadline (now plus the
 * allowed time), which ShutDownLate sweeps.
 */
#include "requestdeadlines.h"

#include <sys/socket.h>

void RequestDeadlines::Watch(const void *key, int socket, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    m_watched[key] = Watched{socket, now + m_allowed};
}

void RequestDeadlines::Forget(const void *key) {
    std::lock_guard lock(m_mutex);
    m_watched.erase(key);
}

int RequestDeadlines::ShutDownLate(Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    int late = 0;
    for (auto item = m_watched.begin(); item != m_watched.end();) {
        // A deadline equal to now counts as late; erasing right after the shutdown means each
        // socket is shut down once.
        if (item->second.deadline > now) {
            ++item;
            continue;
        }
        ::shutdown(item->second.socket, SHUT_RDWR);
        item = m_watched.erase(item);
        ++late;
    }
    return late;
}
