/*
 * Each login try is counted as a wrong password before it is checked, in two tables under one
 * mutex: one keyed by account and address together, one by address alone. TryBegin first prunes
 * old entries, then either answers the longer of the two waits or counts the try in both tables.
 * RecordSuccess erases the pair's entry and takes one count off the address.
 */
#include "loginthrottle.h"

#include <algorithm>

namespace {

std::string PairKey(const std::string &account, const std::string &address) {
    // The newline keeps account "ab" at address "c" apart from account "a" at address "bc", as
    // long as neither text holds a newline.
    return account + '\n' + address;
}

} // namespace

std::chrono::seconds LoginThrottle::TryBegin(const std::string &account,
                                             const std::string &address) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    ForgetOld(now);
    const std::string pairKey = PairKey(account, address);
    // The wait left for one entry, rounded up so that a try after it is never early.
    auto waitLeft = [now](const Table &table, const std::string &key) {
        const auto found = table.find(key);
        if (found == table.end() || now >= found->second.nextTry)
            return std::chrono::seconds(0);
        // Rounding up means that with 1.2 s left the answer is 2 s.
        return std::chrono::ceil<std::chrono::seconds>(found->second.nextTry - now);
    };
    // A wait on either table blocks the try, and a blocked try is not counted.
    const auto wait = std::max(waitLeft(m_pairs, pairKey), waitLeft(m_addresses, address));
    if (wait > std::chrono::seconds(0))
        return wait;
    Count(m_pairs[pairKey], FreeFailures, now);
    Count(m_addresses[address], FreeAddressFailures, now);
    return std::chrono::seconds(0);
}

void LoginThrottle::RecordSuccess(const std::string &account, const std::string &address) {
    std::lock_guard lock(m_mutex);
    m_pairs.erase(PairKey(account, address));
    const auto found = m_addresses.find(address);
    if (found != m_addresses.end() && --found->second.count <= 0)
        m_addresses.erase(found);
}

void LoginThrottle::Count(Failures &failures, int free, std::chrono::steady_clock::time_point now) {
    ++failures.count;
    failures.last = now;
    failures.nextTry = now;
    if (failures.count >= free) {
        // With free at 5, tries 1 to 4 leave nextTry at now. The 5th try waits 1 s and the 6th
        // waits 2 s. From the 11th try on, the shift stops at 64 s, which is cut to LongestWait's
        // 60 s.
        const int doublings = std::min(failures.count - free, 6);
        failures.nextTry =
            now + std::min<std::chrono::seconds>(std::chrono::seconds(1 << doublings), LongestWait);
    }
}

void LoginThrottle::ForgetOld(std::chrono::steady_clock::time_point now) {
    // When the tables are full, cleaning runs on every call instead of once a minute, and entries
    // with no wait pending are dropped too.
    const bool full = m_pairs.size() + m_addresses.size() > MaximumEntries;
    if (!full && now - m_lastCleaning < std::chrono::minutes(1))
        return;
    m_lastCleaning = now;
    for (Table *table : {&m_pairs, &m_addresses})
        std::erase_if(*table, [now, full](const auto &item) {
            return now - item.second.last > Memory || (full && now >= item.second.nextTry);
        });
}
