#pragma once

#include "ticksource.h"

/// A tick count the test sets.
class FakeTicks : public TickSource {
public:
    /// Ticks read from its own `now`.
    FakeTicks() : m_now(now) {}
    /// Ticks read from `clock`, which outlives it.
    explicit FakeTicks(quint32 &clock) : m_now(clock) {}
    FakeTicks(const FakeTicks &) = delete;
    FakeTicks &operator=(const FakeTicks &) = delete;

    quint32 Now() override { return m_now; }

    quint32 now = 1000; ///< the own count; unused when another was given

private:
    quint32 &m_now;
};
