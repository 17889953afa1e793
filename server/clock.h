#pragma once

#include <chrono>

/// The server's source of time, so presence and login slow-down can be tested with a
/// clock the test moves.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current time of a clock that never goes back.
    virtual std::chrono::steady_clock::time_point Now() const = 0;
};

/// The real steady clock.
class SteadyClock : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::now();
    }
};
