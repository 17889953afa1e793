#pragma once

#include <QElapsedTimer>
#include <QPoint>

/// Paces the slide of a piece image: after each pixel step the window thread waits, so a
/// slide takes as long as its number of steps times the animation delay.
class SlidePacer {
public:
    virtual ~SlidePacer() = default;

    /// A slide begins; its first step begins now.
    virtual void SlideStarts() = 0;

    /// The image is shown at `at`; returns once more than `delayMs` milliseconds have
    /// passed since this step began (at once when `delayMs` < 1). The next step begins
    /// on return.
    virtual void StepShown(QPoint at, int delayMs) = 0;
};

/// Waits on the system's monotonic clock, blocking the window thread as the slide is meant
/// to.
class ClockSlidePacer : public SlidePacer {
public:
    /// Starts timing the first step.
    void SlideStarts() override;
    /// Waits out the rest of the step's delay.
    void StepShown(QPoint at, int delayMs) override;

private:
    QElapsedTimer m_step;
};
