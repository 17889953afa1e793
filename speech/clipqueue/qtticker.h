#pragma once

#include "ticker.h"

#include <QTimer>

/// Ticks from a precise Qt timer on the thread that made it.
class QtTicker : public Ticker {
public:
    /// Ticks every intervalMs milliseconds while enabled.
    explicit QtTicker(int intervalMs);

    /// Starts or stops the timer.
    void SetEnabled(bool enabled) override;

private:
    QTimer m_timer;
};
