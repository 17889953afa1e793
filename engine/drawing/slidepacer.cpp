#include "slidepacer.h"

#include <chrono>
#include <thread>

void ClockSlidePacer::SlideStarts() {
    m_step.start();
}

void ClockSlidePacer::StepShown(QPoint, int delayMs) {
    if (delayMs >= 1) {
        // Short sleeps keep the wait within a fraction of a millisecond of the delay
        // without spinning the processor.
        while (m_step.elapsed() <= delayMs)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    m_step.restart();
}
