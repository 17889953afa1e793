/*
 * Keeps one game's clock on the server. Moves, takebacks and pauses change each side's used time
 * and move count, and relay reads start the waiting side's clock. m_used holds the time charged
 * when each side's clock last stopped. The running side's extra time is worked out when asked,
 * from m_startedAt, or from m_storedAt plus the grace while no read has come. After Stop every
 * query returns the frozen figures.
 */
#include "refereeclock.h"

#include <algorithm>

// The mover is charged before m_toMove changes, so its running time goes into m_used. The
// opponent's clock then waits for `line` to be delivered.
void RefereeClock::MoveMade(int player, long long line, long long now) {
    if (m_stopped)
        return;
    m_used[player] = UsedMs(player, now);
    ++m_moves[player];
    m_toMove = 1 - player;
    m_awaitedLine = line;
    m_storedAt = now;
    m_startedAt.reset();
}

// The opponent was to move, so its running time goes into m_used. Lowering m_moves removes the
// increment the move earned, since Balance derives increments from the count.
void RefereeClock::TakeBack(int mover, long long line, long long now) {
    if (m_stopped || m_moves[mover] == 0)
        return;
    const int opponent = 1 - mover;
    m_used[opponent] = UsedMs(opponent, now);
    --m_moves[mover];
    m_toMove = mover;
    m_awaitedLine = line;
    m_storedAt = now;
    m_startedAt.reset();
}

// The clock starts only once: not before a first move, not again once started, and not when the
// read stopped at or before the awaited line. A read by the other side is ignored, and an unknown
// reader counts. The start is capped at the grace's end: a move stored at 1000 and read at 5000
// starts the clock at 4000.
void RefereeClock::Delivered(std::optional<int> reader, long long upTo, long long now) {
    if (m_stopped || !m_toMove || m_startedAt || upTo <= m_awaitedLine)
        return;
    if (reader && *reader != *m_toMove)
        return;
    m_startedAt = std::min(now, m_storedAt + DeliveryGraceMs);
}

void RefereeClock::Stop(long long now) {
    if (m_stopped)
        return;
    if (m_toMove)
        m_used[*m_toMove] = UsedMs(*m_toMove, now);
    m_stopped = true;
}

// The side to move is charged up to `from` and gets a fresh grace from `until`; a move stored
// after the pause is left alone. Before the first move the game start moves on by the overlap:
// start 1000 with a pause from 500 to 3000 gives 3000.
void RefereeClock::Pause(long long from, long long until) {
    if (m_stopped || until <= from)
        return;
    if (m_toMove) {
        if (m_storedAt >= until)
            return;
        m_used[*m_toMove] = UsedMs(*m_toMove, from);
        m_storedAt = until;
        m_startedAt.reset();
    } else if (m_startedGameAt && *m_startedGameAt < until) {
        m_startedGameAt = *m_startedGameAt + (until - std::max(from, *m_startedGameAt));
    }
}

// Black's first move is timed on its own clock, which counts only once white's move has reached
// it.
bool RefereeClock::FirstMoveOverdue(long long now) const {
    if (m_stopped)
        return false;
    if (m_moves[0] == 0)
        return m_startedGameAt && now - *m_startedGameAt >= m_firstMoveMs;
    return m_moves[1] == 0 && UsedMs(1, now) >= m_firstMoveMs;
}

std::optional<int> RefereeClock::Running(long long now) const {
    if (m_stopped || !m_toMove)
        return std::nullopt;
    const long long start = m_startedAt.value_or(m_storedAt + DeliveryGraceMs);
    if (now < start)
        return std::nullopt;
    return m_toMove;
}

long long RefereeClock::UsedMs(int player, long long now) const {
    if (m_stopped || m_toMove != player)
        return m_used[player];
    const long long start = m_startedAt.value_or(m_storedAt + DeliveryGraceMs);
    // The server's clock going back (the machine's time set) charges nothing.
    return m_used[player] + std::max(0LL, now - start);
}

// With base 60000, increment 2000, 3 moves and 65000 used, this gives 60000 + 6000 - 65000 = 1000.
long long RefereeClock::Balance(int player, long long now) const {
    return m_control.baseMs + m_moves[player] * m_control.incrementMs - UsedMs(player, now);
}

long long RefereeClock::LeftMs(int player, long long now) const {
    return std::max(0LL, Balance(player, now));
}

std::optional<int> RefereeClock::OutOfTime(long long now) const {
    if (!m_control.Limited() || m_stopped || !m_toMove)
        return std::nullopt;
    if (Balance(*m_toMove, now) <= 0)
        return m_toMove;
    return std::nullopt;
}

// Unlike Running, this uses the expected start even before it comes, so the result is the moment
// the balance reaches zero.
std::optional<long long> RefereeClock::EndsAt() const {
    if (m_stopped)
        return std::nullopt;
    if (m_moves[0] == 0)
        return m_startedGameAt ? std::optional(*m_startedGameAt + m_firstMoveMs) : std::nullopt;
    if (!m_toMove)
        return std::nullopt;
    // The side to move's clock starts on delivery, or at the latest after the grace.
    const int player = *m_toMove;
    const long long start = m_startedAt.value_or(m_storedAt + DeliveryGraceMs);
    std::optional<long long> end;
    if (m_control.Limited())
        end = start + m_control.baseMs + m_moves[player] * m_control.incrementMs - m_used[player];
    // Black's first move is bounded by both the time control and the first-move time, and the
    // earlier end wins.
    if (player == 1 && m_moves[1] == 0) {
        const long long firstMoveEnd = start + m_firstMoveMs - m_used[1];
        end = end ? std::min(*end, firstMoveEnd) : firstMoveEnd;
    }
    return end;
}

// Without a limit the page shows the time used instead of the time left.
ClockReply RefereeClock::Reply(long long now) const {
    ClockReply reply;
    reply.control = m_control;
    const auto figure = [&](int player) {
        return m_control.Limited() ? LeftMs(player, now) : UsedMs(player, now);
    };
    reply.whiteMs = figure(0);
    reply.blackMs = figure(1);
    const auto running = Running(now);
    reply.running = !running        ? ClockReply::NoneRunning
                    : *running == 0 ? ClockReply::WhiteRunning
                                    : ClockReply::BlackRunning;
    return reply;
}
