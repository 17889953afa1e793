#pragma once

#include <QtGlobal>

/// The millisecond tick count: move times are measured with it, and the opening book's
/// choice varies with it. The program uses the system's; tests choose the ticks.
class TickSource {
public:
    virtual ~TickSource() = default;
    /// Milliseconds since some fixed start, wrapping around at 2^32.
    virtual quint32 Now() = 0;
};

/// Milliseconds since the system started, from the monotonic clock.
class SystemTickSource : public TickSource {
public:
    quint32 Now() override;
};
