#pragma once

#include "clock.h"

#include <chrono>
#include <mutex>
#include <unordered_map>

/// How many puzzle outcomes each account may report in a minute: more than anyone solves or
/// gives up on, even quick puzzles in a row or a window sending the outcomes it kept while
/// the server was away, yet few enough that a script cannot make the database work for it.
/// Kept in memory. Thread-safe.
class PuzzleAllowance {
public:
    static constexpr int OutcomesPerMinute = 30;
    static constexpr std::chrono::minutes Window{1};

    explicit PuzzleAllowance(const Clock &clock) : m_clock(clock) {}

    /// Counts one outcome of the account; false when it is past the minute's allowance (the
    /// outcome is then refused and not counted).
    bool Take(int account);

private:
    struct Minute {
        std::chrono::steady_clock::time_point start;
        int outcomes = 0;
    };

    const Clock &m_clock;
    std::mutex m_mutex;
    std::unordered_map<int, Minute> m_minutes;
};
