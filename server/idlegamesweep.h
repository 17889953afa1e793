#pragma once

#include "clock.h"
#include "gamedatabase.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class GameReplay;

/// How the server ends a game nobody has written to for IdleGameSweep::IdleLimit.
struct IdleEnding {
    int result = 0;
    /// Whether the result is a loss on time.
    bool timedOut = false;
    GameEnding ending = GameEnding::Inactivity;
};

/// The ending of an idle game as its stored lines played it. A side that never moved never
/// began the game: it is aborted (AbortedResult), nobody wins. With a clock, the side the
/// game waits for has let its time run out: it loses on time. Without one nobody agreed to
/// a limit and the server cannot tell who left: a draw by abandonment. A time-out against a
/// side that cannot mate is a draw, as on the clock.
IdleEnding IdleEndingOf(const GameReplay &replay, bool limited);

/// Ends the games being played that got no relay line for IdleLimit, and cancels the
/// invitations nobody answered in that time, so that games left open do not hold their
/// players' share of unfinished games and their relays for ever.
/// The time is counted from the game's last new line seen by this sweep, or from the
/// moment the sweep first saw the game: a restart gives every game the whole limit again,
/// so time the server did not serve is charged to nobody.
class IdleGameSweep {
public:
    /// How long a game may go without a relay line, in the games' time.
    static constexpr std::chrono::hours IdleLimit{24};
    /// How often the sweep looks, in the games' time: a small part of the limit.
    static constexpr std::chrono::minutes Period{15};

    /// `clock` is the games' clock (faster under --clock-speed).
    IdleGameSweep(GameDatabase &database, const Clock &clock)
        : m_database(database), m_clock(clock) {}
    ~IdleGameSweep();
    IdleGameSweep(const IdleGameSweep &) = delete;
    IdleGameSweep &operator=(const IdleGameSweep &) = delete;

    /// Looks at every game being played and every invitation once, and ends those idle for
    /// IdleLimit; returns how many it ended.
    int SweepOnce();
    /// Sweeps every `period` of real time on a thread of its own until destroyed.
    void Run(std::chrono::steady_clock::duration period);

private:
    /// Ends one idle game as its stored lines played it, unless a line came meanwhile.
    bool End(int number, long long lines);
    /// Cancels the invitations that waited IdleLimit; returns how many.
    int CancelUnanswered(std::chrono::steady_clock::time_point now);

    struct Seen {
        long long lines = 0;
        std::chrono::steady_clock::time_point since;
    };

    GameDatabase &m_database;
    const Clock &m_clock;
    /// The games being played at the last sweep; touched only by the sweeping thread.
    std::map<int, Seen> m_seen;
    /// The invitations waiting at the last sweep, with when the sweep first saw each.
    std::map<int, std::chrono::steady_clock::time_point> m_waiting;
    std::mutex m_mutex;
    std::condition_variable m_stopAsked;
    bool m_stopping = false;
    std::thread m_thread;
};
