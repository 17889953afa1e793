#pragma once

#include "clock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

/// Slows down password guessing on one account: after a few wrong passwords in a row,
/// each further try must wait a little longer (doubling, at most one minute). A try that
/// comes too early is refused without looking at the password, so guessing gains nothing
/// and no server thread is held waiting.
class LoginThrottle {
public:
    /// Wrong passwords allowed in a row before waits start.
    static constexpr int FreeFailures = 5;
    /// The longest wait.
    static constexpr std::chrono::seconds LongestWait{60};
    /// After this long without a wrong password an account starts afresh.
    static constexpr std::chrono::minutes Memory{15};

    explicit LoginThrottle(const Clock &clock) : m_clock(clock) {}

    /// True when the account may try a password now.
    bool MayTry(const std::string &account);
    /// Counts a wrong password for the account.
    void RecordFailure(const std::string &account);
    /// Forgets the account's wrong passwords after a right one.
    void RecordSuccess(const std::string &account);

private:
    struct Failures {
        int count = 0;
        std::chrono::steady_clock::time_point last;
        std::chrono::steady_clock::time_point nextTry;
    };

    /// Drops accounts whose last failure is older than Memory, to keep the table small.
    void ForgetOld(std::chrono::steady_clock::time_point now);

    const Clock &m_clock;
    std::mutex m_mutex;
    std::map<std::string, Failures> m_accounts;
};
