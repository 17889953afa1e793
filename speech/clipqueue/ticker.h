#pragma once

#include <functional>

/// A repeating tick on the window thread, switched on and off; the player polls its output
/// with it. The programs use a Qt timer; tests fire ticks by hand.
class Ticker {
public:
    virtual ~Ticker() = default;

    /// What each tick calls.
    std::function<void()> OnTick;

    /// Switches the ticks on (restarting the interval) or off.
    virtual void SetEnabled(bool enabled) = 0;
};
