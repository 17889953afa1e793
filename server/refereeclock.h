#pragma once

#include "clockreply.h"
#include "timecontrol.h"

#include <array>
#include <optional>

/// The clock of one game as the server keeps it, in milliseconds of the server's own time.
/// The players' used-time figures never enter it. A side's clock runs only on its turn:
/// from the moment the opponent's move reaches it (its first relay read returning the
/// move, at the latest DeliveryGraceMs after the move was stored, so that a player whose
/// connection dropped keeps losing time) until its own move is stored. Before the first
/// move no clock runs. With a time limit each side has the base time, and each of its
/// moves adds the increment; without one the clock only counts the time used.
class RefereeClock {
public:
    /// The longest a stored move waits for the reader before the opponent's clock starts
    /// anyway: the relay is read once a second, so a move reaches a connected window well
    /// within it.
    static constexpr long long DeliveryGraceMs = 3000;
    /// How long each side has for its first move, counted for white from the game's start
    /// (its first relay line) and for black on its own clock: a game whose first moves are not made
    /// in it is aborted, as on line chess sites, so that nobody can stall a game before it starts.
    static constexpr long long FirstMoveMs = 60000;

    /// `firstMoveMs` is the time each side has for its first move.
    explicit RefereeClock(TimeControl control = {}, long long firstMoveMs = FirstMoveMs)
        : m_control(control), m_firstMoveMs(firstMoveMs) {}

    /// The game's time control.
    const TimeControl &Control() const { return m_control; }
    /// `player` (0 white, 1 black) completed its move at `now`: its clock stops, the
    /// increment is added, and the opponent's clock waits for the move to reach it.
    /// `line` is the relay position of the line that completed the move.
    void MoveMade(int player, long long line, long long now);
    /// `mover`'s (0 white, 1 black) last move was taken back at `now` by its opponent's
    /// consent, on the line at relay position `line`: the opponent's clock stops, charged up
    /// to now, the increment the move earned goes, and `mover`'s clock starts again once
    /// that line reaches it, as after a move.
    void TakeBack(int mover, long long line, long long now);
    /// A relay read by `reader` (0 or 1, or nothing when the server cannot tell who reads)
    /// returned every line before position `upTo` at `now`: when that includes the move
    /// the reader's clock waits for, it starts now.
    void Delivered(std::optional<int> reader, long long upTo, long long now);
    /// The game ended at `now`: no clock runs any more.
    void Stop(long long now);
    /// The game started at `now`: white's first move is due within the first move's time.
    void Started(long long now) { m_startedGameAt = now; }
    /// The server was not serving from `from` until `until`: that time is charged to nobody.
    /// A side whose turn it was is charged up to `from`, and its clock starts again as if
    /// the opponent's move had been stored at `until`; a first move's time is moved on too.
    void Pause(long long from, long long until);
    /// Whether a side has not made its first move within the first move's time by `now`.
    bool FirstMoveOverdue(long long now) const;

    /// The side whose clock runs at `now`, if one does.
    std::optional<int> Running(long long now) const;
    /// The time `player` has used up to `now`.
    long long UsedMs(int player, long long now) const;
    /// The time `player` has left at `now` (never below 0); meaningful with a time limit.
    long long LeftMs(int player, long long now) const;
    /// The side whose time has run out at `now`, if the game has a limit and one has: its
    /// time left has reached zero, the boundary included.
    std::optional<int> OutOfTime(long long now) const;
    /// When the clock ends the game, if no move or ending comes first: the time the side to
    /// move runs out, or a first move becomes overdue; nothing when it never does.
    std::optional<long long> EndsAt() const;
    /// The clock page's reply at `now`.
    ClockReply Reply(long long now) const;

private:
    /// The time `player` has left at `now`, below zero once it has run out.
    long long Balance(int player, long long now) const;

    TimeControl m_control;
    long long m_firstMoveMs;
    std::array<long long, 2> m_used{};
    std::array<long long, 2> m_moves{};
    /// The side whose move is next, once a first move was made.
    std::optional<int> m_toMove;
    /// The relay position of the move the side to move waits to read.
    long long m_awaitedLine = 0;
    /// When that move was stored.
    long long m_storedAt = 0;
    /// When the side to move's clock started, once its move reached it.
    std::optional<long long> m_startedAt;
    /// When the game started, once known.
    std::optional<long long> m_startedGameAt;
    bool m_stopped = false;
};
