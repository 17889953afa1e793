#pragma once

/// Lets a wait on the window thread keep the window alive: each call handles what is
/// pending, so keys, timers and network events run inside the wait (and may re-enter the
/// queue). The programs use Qt's event loop; tests script what happens during a wait.
class EventPump {
public:
    virtual ~EventPump() = default;

    /// Handles pending events once, waiting for at least one when none is pending.
    virtual void ProcessOnce() = 0;

    /// How many event loops of their own (a modal list, a message box) run now on the
    /// calling thread. A wait that began with fewer is buried beneath one of them: it cannot
    /// go on until that loop ends.
    virtual int NestedLoops() const { return 0; }
};
