/*
 * Gives the system tick from the steady clock, cut to 32 bits so it wraps every 2^32 milliseconds.
 */
#include "ticksource.h"

#include <chrono>

quint32 SystemTickSource::Now() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint32>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
