#pragma once

#include "clockreply.h"
#include "timecontrol.h"

#include <QtGlobal>

/// Both sides' clocks of one game, in milliseconds. With a time limit each side has time
/// left, which its own moves use up and its increment adds back; without one each side has
/// time used. At most one clock runs, counted from the tick of the last change. Ticks are
/// the system's millisecond count, which may wrap.
class GameClock {
public:
    /// A new game under `control`: both sides have the whole time (or have used none), and
    /// the side to move (`whiteRuns`) is charged from `now`.
    void Start(const TimeControl &control, bool whiteRuns, quint32 now);
    const TimeControl &Control() const { return m_control; }
    bool Limited() const { return m_control.Limited(); }

    /// The side `white` has just moved at `now`: its clock stops and is charged; a move made
    /// with time left earns the increment (a side whose time had run out gets none back); the
    /// other side's clock runs from now.
    void MoveMade(bool white, quint32 now);
    /// What a side's clock shows at `now`: the time left with a limit, the time used without.
    /// Never negative.
    qint64 Figure(bool white, quint32 now) const;
    /// The time a side used in the moves it has finished.
    qint64 Used(bool white) const { return SideOf(white).used; }
    /// With a limit: whether a side's time left at `now` is gone, exactly 0 included.
    bool RanOut(bool white, quint32 now) const;
    /// Whether a side's clock runs now.
    bool Runs(bool white) const {
        return m_running == (white ? ClockReply::WhiteRunning : ClockReply::BlackRunning);
    }

    /// The game's clock as the server keeps it, read at `now`: its control, its figures and
    /// the side it runs for replace the local count, which goes on from them.
    void TakeServerReading(const ClockReply &reading, quint32 now);
    /// A side's used time as its opponent's window reports it; without a limit, what it shows.
    void SetUsed(bool white, qint64 usedMs) { SideOf(white).used = usedMs; }
    /// The tick of the last change: the last move counted, the start, a reading or the stop.
    quint32 LastChange() const { return m_since; }
    /// Stops both clocks at `now`, charging the running side (the game is over).
    void Stop(quint32 now);

private:
    struct Side {
        qint64 used = 0;
        qint64 left = 0; ///< with a limit, at the last change
    };
    Side &SideOf(bool white) { return white ? m_white : m_black; }
    const Side &SideOf(bool white) const { return white ? m_white : m_black; }
    /// The time a side's clock has run since the last change: 0 when it does not run.
    qint64 Running(bool white, quint32 now) const;
    /// Charges the running side's time up to `now` and makes `now` the last change.
    void Charge(quint32 now);

    TimeControl m_control;
    Side m_white;
    Side m_black;
    ClockReply::Running m_running = ClockReply::NoneRunning;
    quint32 m_since = 0;
};
