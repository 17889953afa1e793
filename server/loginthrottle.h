#pragma once

#include "clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

/// Slows down password guessing. Wrong passwords are counted twice: for the account and
/// the client address together, and for the address across every account. After a few
/// wrong passwords in a row, each further try of that pair (or that address) must wait a
/// little longer (doubling, at most one minute). A guesser therefore slows only itself:
/// the account's owner, coming from another address, logs in as usual.
///
/// A try is taken and counted as wrong in one step, before the password is tested, so
/// many tries sent at the same moment cannot all pass the check; a right password then
/// gives its count back.
class LoginThrottle {
public:
    /// Wrong passwords allowed in a row for one account from one address before waits start.
    static constexpr int FreeFailures = 5;
    /// Wrong passwords allowed in a row from one address, whatever the accounts.
    static constexpr int FreeAddressFailures = 20;
    /// The longest wait.
    static constexpr std::chrono::seconds LongestWait{60};
    /// After this long without a wrong password a pair or address starts afresh.
    static constexpr std::chrono::minutes Memory{15};
    /// The most pairs and addresses remembered; past it, those not waiting are forgotten.
    static constexpr std::size_t MaximumEntries = 100000;

    explicit LoginThrottle(const Clock &clock) : m_clock(clock) {}

    /// Takes a try for the account from the address, counted as a wrong password until
    /// RecordSuccess, and answers zero; when the pair or the address must wait, counts
    /// nothing and answers the whole seconds left to wait (at least 1).
    std::chrono::seconds TryBegin(const std::string &account, const std::string &address);
    /// The try taken had the right password: forgets the pair's wrong passwords and gives
    /// the address its try back.
    void RecordSuccess(const std::string &account, const std::string &address);

private:
    struct Failures {
        int count = 0;
        std::chrono::steady_clock::time_point last;
        std::chrono::steady_clock::time_point nextTry;
    };
    using Table = std::map<std::string, Failures>;

    /// Counts one wrong password; waits start after `free` of them.
    static void Count(Failures &failures, int free, std::chrono::steady_clock::time_point now);
    /// Drops entries older than Memory (once a minute), and those not waiting when the
    /// tables are full.
    void ForgetOld(std::chrono::steady_clock::time_point now);

    const Clock &m_clock;
    std::mutex m_mutex;
    Table m_pairs;
    Table m_addresses;
    std::chrono::steady_clock::time_point m_lastCleaning;
};
