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

/// Another clock run `speed` times faster from the moment this one is made, so that a test
/// against the real program sees a game's minute pass in a second.
class FastClock : public Clock {
public:
    FastClock(const Clock &base, int speed)
        : m_base(base), m_speed(speed), m_start(base.Now()), m_wallStart(base.WallNow()) {}
    std::chrono::steady_clock::time_point Now() const override {
        return m_start + (m_base.Now() - m_start) * m_speed;
    }
    std::chrono::system_clock::time_point WallNow() const override {
        return m_wallStart + (m_base.WallNow() - m_wallStart) * m_speed;
    }

private:
    const Clock &m_base;
    const int m_speed;
    const std::chrono::steady_clock::time_point m_start;
    const std::chrono::system_clock::time_point m_wallStart;
};
