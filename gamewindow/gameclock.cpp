/*
 * Keeps both sides' clock figures by charging the elapsed ticks at each change (start, move,
 * server reading, stop) and then making that tick the new m_since. Charge moves the running side's
 * elapsed time into used and out of left, while Figure reports the live value without charging.
 */
#include "gameclock.h"

#include <algorithm>

void GameClock::Start(const TimeControl &control, bool whiteRuns, quint32 now) {
    m_control = control;
    m_white = m_black = Side{0, control.baseMs};
    m_running = whiteRuns ? ClockReply::WhiteRunning : ClockReply::BlackRunning;
    m_since = now;
}

qint64 GameClock::Running(bool white, quint32 now) const {
    // The subtraction is done in quint32 so a wrapped tick still gives the true gap: m_since
    // 4294967290 and now 10 give 16.
    return Runs(white) ? static_cast<qint64>(static_cast<quint32>(now - m_since)) : 0;
}

void GameClock::Charge(quint32 now) {
    for (const bool white : {true, false}) {
        const qint64 ran = Running(white, now);
        SideOf(white).used += ran;
        // Time left is floored at 0, so a late charge never goes negative.
        SideOf(white).left = std::max<qint64>(0, SideOf(white).left - ran);
    }
    m_since = now;
}

void GameClock::MoveMade(bool white, quint32 now) {
    Charge(now);
    if (Limited() && SideOf(white).left > 0)
        SideOf(white).left += m_control.incrementMs;
    m_running = white ? ClockReply::BlackRunning : ClockReply::WhiteRunning;
}

qint64 GameClock::Figure(bool white, quint32 now) const {
    const Side &side = SideOf(white);
    if (!Limited())
        return side.used + Running(white, now);
    return std::max<qint64>(0, side.left - Running(white, now));
}

bool GameClock::RanOut(bool white, quint32 now) const {
    return Limited() && Figure(white, now) == 0;
}

void GameClock::TakeServerReading(const ClockReply &reading, quint32 now) {
    // The time used so far goes on counting for the used times the players send each other.
    Charge(now);
    m_control = reading.control;
    // A limited reading replaces time left, and an unlimited one replaces time used.
    if (Limited()) {
        m_white.left = reading.whiteMs;
        m_black.left = reading.blackMs;
    } else {
        m_white.used = reading.whiteMs;
        m_black.used = reading.blackMs;
    }
    m_running = reading.running;
    m_since = now;
}

void GameClock::Stop(quint32 now) {
    Charge(now);
    m_running = ClockReply::NoneRunning;
}
