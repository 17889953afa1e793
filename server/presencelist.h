#pragma once

#include "presenceregister.h"

#include <cstddef>
#include <set>
#include <vector>

/// Who one caller's presence reply lists, so that a flood of accounts cannot push the
/// players the caller needs out of a list of bounded length.
struct PresenceList {
    /// The caller's user code.
    int caller = 0;
    /// The users the caller has played or has invited: always listed, first when the list
    /// is full.
    std::set<int> partners;
    /// The users whose invitation to the caller waits: the first of the others kept.
    std::set<int> inviters;

    /// The lines of `onLine` (in the table's order, by name) the reply holds, at most
    /// `room`. When all fit they are all listed as they are. Otherwise the caller's own
    /// line and the partners come first, then the others are shared out fairly by address:
    /// each address's first user on line (an inviter before the rest), then each address's
    /// second, and so on, those longest on line first within a round, until the room is
    /// taken; those kept are listed by name.
    std::vector<PresenceRegister::Entry> Lines(const std::vector<PresenceRegister::Entry> &onLine,
                                               std::size_t room) const;
};
