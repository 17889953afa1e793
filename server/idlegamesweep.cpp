/*
 * Ends games and cancels invitations that stayed idle too long, by comparing each sweep's listing
 * with the previous one. Per game it remembers the line count and when that count was first seen;
 * a changed count restarts the wait. An idle game's stored lines are replayed to choose its
 * ending, and the result is written only if the line count is still the one seen. Run starts a
 * thread that sweeps every period until the destructor sets the stop flag and joins it.
 */
#include "idlegamesweep.h"

#include "gamereplay.h"
#include "serverlog.h"

IdleEnding IdleEndingOf(const GameReplay &replay, bool limited) {
    if (!replay.BothMoved())
        return {AbortedResult, false, GameEnding::Abort};
    if (limited) {
        // The winner is the side not awaited; subtracting from 1 picks the other side when Awaited
        // gives 0 or 1.
        const int winner = 1 - replay.Awaited();
        return {replay.CannotMate(winner) ? 0 : WinOf(winner), true, GameEnding::TimeOut};
    }
    return {0, false, GameEnding::Inactivity};
}

IdleGameSweep::~IdleGameSweep() {
    {
        std::lock_guard lock(m_mutex);
        // Setting the flag under the mutex means the waiting thread either sees it in its
        // predicate or is already waiting when the notification comes.
        m_stopping = true;
    }
    m_stopAsked.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void IdleGameSweep::Run(std::chrono::steady_clock::duration period) {
    m_thread = std::thread([this, period] {
        std::unique_lock lock(m_mutex);
        // wait_for returns true only once stopping is set, so a sweep follows each full period,
        // and a spurious wakeup just rechecks the predicate.
        while (!m_stopAsked.wait_for(lock, period, [this] { return m_stopping; })) {
            // The mutex is released during the sweep so the destructor can set the flag; it then
            // waits in join for the sweep to finish.
            lock.unlock();
            SweepOnce();
            lock.lock();
        }
    });
}

int IdleGameSweep::SweepOnce() {
    const auto games = m_database.GamesBeingPlayed();
    if (!games)
        return 0;
    const auto now = m_clock.Now();
    std::map<int, Seen> seen;
    int ended = 0;
    for (const GameDatabase::PlayedGame &game : *games) {
        const auto earlier = m_seen.find(game.number);
        Seen &entry = seen[game.number];
        // An unchanged line count keeps its earlier start; a new count or a game not seen before
        // starts now. A game at 40 lines from T to T plus 24 hours is ended at that sweep.
        entry = earlier != m_seen.end() && earlier->second.lines == game.lines
                    ? earlier->second
                    : Seen{game.lines, now};
        // Only a game actually ended is dropped; a failed End keeps its entry, so the next sweep
        // tries again.
        if (now - entry.since >= IdleLimit && End(game.number, game.lines)) {
            seen.erase(game.number);
            ++ended;
        }
    }
    // Games over or gone are forgotten.
    m_seen = std::move(seen);
    // A failed listing returns early and keeps the previous map, so waits already counted are not
    // lost.
    return ended + CancelUnanswered(now);
}

int IdleGameSweep::CancelUnanswered(std::chrono::steady_clock::time_point now) {
    const auto invitations = m_database.WaitingInvitations();
    if (!invitations)
        return 0;
    std::map<int, std::chrono::steady_clock::time_point> waiting;
    int cancelled = 0;
    for (const int number : *invitations) {
        const auto earlier = m_waiting.find(number);
        const auto since = earlier != m_waiting.end() ? earlier->second : now;
        // Only an invitation still waiting is cancelled: one accepted meanwhile is played.
        if (now - since >= IdleLimit &&
            m_database.ChangeStage(number, GameStage::Invited, GameStage::Cancelled) ==
                GameDatabase::Outcome::Done) {
            ServerLog::Event("invitation " + std::to_string(number) +
                             " cancelled: no answer for a day");
            ++cancelled;
            continue;
        }
        waiting[number] = since;
    }
    m_waiting = std::move(waiting);
    return cancelled;
}

bool IdleGameSweep::End(int number, long long lines) {
    const auto record = m_database.Game(number);
    const auto stored = m_database.StampedRelayLines(number);
    // A stored count differing from the one the sweep saw means a line came meanwhile, and the
    // game is not ended this time.
    if (!record || !stored || static_cast<long long>(stored->size()) != lines)
        return false;
    GameReplay replay;
    for (const StampedLine &line : *stored)
        replay.Take(line.line);
    const IdleEnding ending = IdleEndingOf(replay, record->control.Limited());
    // Passing the line count lets the database refuse the result if a line arrived between reading
    // the lines and writing.
    return m_database.SetResultIfUnchanged(number, ending.result, ending.timedOut, lines,
                                           ending.ending) == GameDatabase::Outcome::Done;
}
