#pragma once

#include <chrono>

/// The server's source of time, so presence, login slow-down and sessions can be tested
/// with a clock the test moves.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current time of a clock that never goes back.
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    /// The time of day, for times that must outlive the process; it may jump when the
    /// machine's clock is set.
    virtual std::chrono::system_clock::time_point WallNow() const = 0;
};

/// The real clocks.
class SteadyClock : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::now();
    }
    std::chrono::system_clock::time_point WallNow() const override {
        return std::chrono::system_clock::now();
    }
};
