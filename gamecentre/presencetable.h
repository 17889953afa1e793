#pragma once

#include "timecontrol.h"

#include <QString>
#include <QVector>

/// One other user on line, as a presence reply gives it.
struct TUser {
    int Code = 0; ///< that user's code
    QString Name; ///< that user's name
    /// The game between the two users: 0 the user's invitation waits for the other's
    /// confirmation, 1 the other invited the user, 2 the other accepted the user's invitation.
    /// Kept as read, so that a number beyond 255 is simply an unknown state.
    int State = 0;
    int Game = 0; ///< number of the game between the two; 0 when there is none
    /// The time control of that game, as the invitation proposed it; none for a game without
    /// a clock, and for a control the centre cannot read.
    TimeControl Control;
    /// Whether the invitation is for a rated game ("valendo rating").
    bool Rated = false;
    /// That user's rating in the class the pings ask for, as the line gives it ("1532",
    /// "1500?"); empty when the pings ask for none.
    QString Rating;
};

/// Who is on line, read from the presence page's reply: lines of code TAB name TAB state TAB
/// game (TAB time control, for a game with a clock), separated by line ends.
struct PresenceTable {
    /// The most entries kept; reply lines beyond them are ignored.
    static constexpr int kCapacity = 1001;

    int UserCode = -1;    ///< the logged-in user's code; -1 when not connected
    QString UserName;     ///< the user's own name as the last reply gave it
    QVector<TUser> Users; ///< the other users, in the reply's order

    /// Number of entries.
    int UserCount() const { return static_cast<int>(Users.size()); }

    /// Replaces the entries with those of a reply. A reply of 4 characters or fewer (a failed
    /// ping gives "NO") changes nothing. Otherwise lines whose code is not above 0 are
    /// skipped, the user's own line only updates UserName, and every other line is an entry.
    void LoadUsers(const QString &reply);
};
