#pragma once

#include "clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

/// Bounds the accounts one client address (an IPv6 /64 counted as one) may make, so that a
/// script cannot make them by the thousand nor keep the password hashing busy.
class RegistrationLimit {
public:
    /// Accounts one address may make in Period; a family or a school shares an address.
    static constexpr int MaximumPerPeriod = 5;
    static constexpr std::chrono::hours Period{1};
    /// The most addresses remembered; past it, those whose period is over are forgotten.
    static constexpr std::size_t MaximumAddresses = 100000;

    explicit RegistrationLimit(const Clock &clock) : m_clock(clock) {}

    /// Takes one registration for the address; false (nothing taken) when it has had
    /// MaximumPerPeriod in the current period.
    bool TryTake(const std::string &address);

private:
    struct Count {
        std::chrono::steady_clock::time_point start;
        int taken = 0;
    };

    const Clock &m_clock;
    std::mutex m_mutex;
    std::map<std::string, Count> m_addresses;
};
