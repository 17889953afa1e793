#pragma once

#include "clock.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>

/// The relay bytes each account writes in a day of the games' clock, against a ceiling
/// generous for real play: a chess game's relay is tens of kilobytes for both players, so
/// DailyBytes is some fifty long games a day for one account. Every line counts; only lines
/// that neither move nor decide a game are refused past the ceiling, so that no game in
/// progress is ever stopped by it. Kept in memory, and filled at start with what each
/// account wrote in the last day. Thread-safe.
class RelayAllowance {
public:
    /// The relay bytes one account may write in a day before its other lines are refused.
    static constexpr std::size_t DailyBytes = 2 * 1024 * 1024;
    /// The length of the day, in the games' time.
    static constexpr std::chrono::hours Day{24};

    /// `clock` is the games' clock (faster under --clock-speed).
    explicit RelayAllowance(const Clock &clock) : m_clock(clock), m_dayStart(clock.Now()) {}

    /// Counts what the accounts wrote before this day began (account, bytes).
    void Seed(const std::map<int, std::size_t> &written);
    /// Whether `bytes` more would take the account past DailyBytes today.
    bool Exceeds(int account, std::size_t bytes);
    /// The account wrote `bytes` to a relay.
    void Count(int account, std::size_t bytes);

private:
    /// Begins a new day when the current one is over; the caller holds m_mutex.
    void TurnDay();

    const Clock &m_clock;
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_dayStart;
    std::map<int, std::size_t> m_written;
};
