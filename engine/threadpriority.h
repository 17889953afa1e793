#pragma once

#include "chessbrd.h"

/// Sets the scheduling priority of one thread of this process. This is the one place that
/// knows how the system spells priorities; everything else speaks TThreadPriority.
class ThreadPriority {
public:
    /// The system's id of the calling thread, for Apply from another thread.
    static long CurrentThreadId();

    /// Gives a thread of this process a priority: tpIdle is the lowest class the system
    /// offers (it runs only when nothing else wants the processor); the others are steps of
    /// the normal class. A change the system refuses (raising a priority needs a privilege on
    /// most systems) leaves the thread as it was; returns whether the change was made.
    static bool Apply(long threadId, TThreadPriority priority);
};
