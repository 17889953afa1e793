/*
 * Adapts a QTimer to the ticker; ticks that arrive before OnTick is set are ignored.
 */
#include "qtticker.h"

QtTicker::QtTicker(int intervalMs) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (OnTick)
            OnTick();
    });
}

void QtTicker::SetEnabled(bool enabled) {
    // start() on a running timer restarts its interval.
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}
