#pragma once

/// The pauses between the waiting reads (WaitingRead) of one kind, as the page makes them:
/// after a read that brought something, or was held for most of its wait, the next is made at
/// once; reads that failed, or came back early with nothing (another window of the same player
/// took their place, or a server that holds nothing answered at once), follow each other after
/// growing pauses, so that no client ever asks in a tight loop.
class WaitPacing {
public:
    /// How much longer than its wait a held read may take before it counts as cut.
    static constexpr int HeldReadSlackMs = 10000;
    /// The longest pause between tries of a waiting read that keeps failing.
    static constexpr int LongestRetryMs = 15000;

    /// The time-out of a request the server may hold `waitSeconds`.
    static int HeldTimeOutMs(int waitSeconds) { return waitSeconds * 1000 + HeldReadSlackMs; }
    /// The pause before the next try after `failures` tries in a row failed: the first is
    /// made again at once, the next after a second, doubling up to LongestRetryMs.
    static int RetryDelayMs(int failures);
    /// Whether a read held `heldMs` was held for most of a wait of `waitSeconds`.
    static bool HeldLong(long long heldMs, int waitSeconds) {
        return heldMs * 2 >= waitSeconds * 1000LL;
    }

    /// The pause after a read that brought something or was held long: none.
    int Answered() {
        m_misses = 0;
        return 0;
    }
    /// The pause after a read that failed or came back early with nothing.
    int Missed() { return RetryDelayMs(++m_misses); }

private:
    int m_misses = 0;
};
