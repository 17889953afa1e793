#include "waitpacing.h"

#include <algorithm>

int WaitPacing::RetryDelayMs(int failures) {
    if (failures <= 1)
        return 0;
    // Past 2^14 s the doubling has long passed the ceiling; the shift stays in range.
    const int doublings = std::min(failures - 2, 14);
    return std::min(LongestRetryMs, 1000 * (1 << doublings));
}
