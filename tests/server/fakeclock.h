#pragma once

#include "clock.h"

/// A clock that moves only when the test moves it.
class FakeClock : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override { return m_now; }
    /// Moves the clock forward.
    void Advance(std::chrono::steady_clock::duration step) { m_now += step; }

private:
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
};
