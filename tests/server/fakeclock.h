#pragma once

#include "clock.h"

/// A clock that moves only when the test moves it; its time of day moves along with it.
class FakeClock : public Clock {
public:
    std::chrono::steady_clock::time_point Now() const override { return m_now; }
    std::chrono::system_clock::time_point WallNow() const override { return m_wall; }
    /// Moves the clock forward.
    void Advance(std::chrono::steady_clock::duration step) {
        m_now += step;
        m_wall += std::chrono::duration_cast<std::chrono::system_clock::duration>(step);
    }

    /// Sets the time of day forward or back alone, as a network time step does.
    void StepTimeOfDay(std::chrono::system_clock::duration step) { m_wall += step; }

private:
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    std::chrono::system_clock::time_point m_wall{std::chrono::hours(24 * 365 * 50)};
};
