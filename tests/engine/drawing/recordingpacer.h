#pragma once

#include "slidepacer.h"

#include <vector>

/// Records every step of a slide instead of waiting.
class RecordingPacer : public SlidePacer {
public:
    void SlideStarts() override { ++slides; }
    void StepShown(QPoint at, int delayMs) override {
        steps.push_back(at);
        delays.push_back(delayMs);
    }

    int slides = 0;
    std::vector<QPoint> steps;
    std::vector<int> delays;
};
