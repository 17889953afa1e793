#include "slidepath.h"

#include <cstdlib>

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

std::vector<QPoint> SlidePath(QPoint from, QPoint to, bool knight) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    std::vector<QPoint> path;
    if (knight) {
        path.reserve(std::abs(dx) + std::abs(dy) + 1);
        for (int x = from.x();; x += Sign(dx)) {
            path.emplace_back(x, from.y());
            if (x == to.x())
                break;
        }
        // The corner was reached by the horizontal leg; the vertical leg goes on from it.
        for (int y = from.y() + Sign(dy); dy != 0; y += Sign(dy)) {
            path.emplace_back(to.x(), y);
            if (y == to.y())
                break;
        }
        return path;
    }
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int major = alongX ? std::abs(dx) : std::abs(dy);
    path.reserve(major + 1);
    const int minorStart = alongX ? from.y() : from.x();
    const double minorStep = major == 0 ? 0.0 : double(alongX ? dy : dx) / major;
    for (int i = 0; i <= major; ++i) {
        // The minor coordinate grows by its share of the major distance at each step and
        // is truncated when drawn.
        const int minor = static_cast<int>(minorStart + minorStep * i);
        if (alongX)
            path.emplace_back(from.x() + Sign(dx) * i, minor);
        else
            path.emplace_back(minor, from.y() + Sign(dy) * i);
    }
    return path;
}
