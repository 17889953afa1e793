#pragma once

#include "ticker.h"

#include <QList>

/// A timer switched and fired by hand; remembers every switch.
class HandTicker : public Ticker {
public:
    /// A timer whose switches go to its own `switches`.
    HandTicker() : m_switches(switches) {}
    /// A timer whose switches go to `log`, which outlives it.
    explicit HandTicker(QList<bool> &log) : m_switches(log) {}
    HandTicker(const HandTicker &) = delete;
    HandTicker &operator=(const HandTicker &) = delete;

    void SetEnabled(bool on) override {
        enabled = on;
        m_switches.append(on);
    }
    /// One tick, as the timer gives it: only while it is switched on.
    void Fire() {
        if (enabled && OnTick)
            OnTick();
    }

    bool enabled = false; ///< the last switch
    QList<bool> switches; ///< the own log of switches; unused when another was given

private:
    QList<bool> &m_switches;
};
