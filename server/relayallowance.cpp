/*
 * Keeps each account's bytes for the current day under one mutex. Before each check or count,
 * TurnDay clears every total once a Day has passed.
 */
#include "relayallowance.h"

void RelayAllowance::Seed(const std::map<int, std::size_t> &written) {
    std::lock_guard lock(m_mutex);
    for (const auto &[account, bytes] : written)
        m_written[account] += bytes;
}

bool RelayAllowance::Exceeds(int account, std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    TurnDay();
    const auto written = m_written.find(account);
    return (written == m_written.end() ? 0 : written->second) + bytes > DailyBytes;
}

void RelayAllowance::Count(int account, std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    TurnDay();
    m_written[account] += bytes;
}

void RelayAllowance::TurnDay() {
    const auto now = m_clock.Now();
    if (now - m_dayStart < Day)
        return;
    // The new day starts at this call, not on a fixed boundary.
    m_dayStart = now;
    m_written.clear();
}
