#include "loginthrottle.h"

#include <algorithm>

bool LoginThrottle::MayTry(const std::string &account) {
    std::lock_guard lock(m_mutex);
    const auto found = m_accounts.find(account);
    return found == m_accounts.end() || m_clock.Now() >= found->second.nextTry;
}

void LoginThrottle::RecordFailure(const std::string &account) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    ForgetOld(now);
    Failures &failures = m_accounts[account];
    ++failures.count;
    failures.last = now;
    failures.nextTry = now;
    if (failures.count >= FreeFailures) {
        const int doublings = std::min(failures.count - FreeFailures, 6);
        failures.nextTry =
            now + std::min<std::chrono::seconds>(std::chrono::seconds(1 << doublings), LongestWait);
    }
}

void LoginThrottle::RecordSuccess(const std::string &account) {
    std::lock_guard lock(m_mutex);
    m_accounts.erase(account);
}

void LoginThrottle::ForgetOld(std::chrono::steady_clock::time_point now) {
    std::erase_if(m_accounts, [now](const auto &item) { return now - item.second.last > Memory; });
}
