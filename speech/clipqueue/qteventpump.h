#pragma once

#include "eventpump.h"

/// Runs the Qt event loop of the calling thread once.
class QtEventPump : public EventPump {
public:
    /// Handles pending events, sleeping until one arrives rather than spinning; the player's
    /// poll tick guarantees one arrives while a clip sounds.
    void ProcessOnce() override;
    /// The event loops running on the calling thread, the main loop included.
    int NestedLoops() const override;
};
