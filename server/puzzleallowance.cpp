#include "puzzleallowance.h"

#include <iterator>

namespace {

/// Above this many minutes counted, the ones that are over are forgotten, so the table holds
/// no more than the accounts active in the last minute.
constexpr std::size_t PruneAbove = 1024;

} // namespace

bool PuzzleAllowance::Take(int account, Kind kind) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    if (m_minutes.size() > PruneAbove)
        for (auto i = m_minutes.begin(); i != m_minutes.end();)
            i = now - i->second.start >= Window ? m_minutes.erase(i) : std::next(i);
    Minute &minute = m_minutes[{account, kind}];
    if (minute.requests == 0 || now - minute.start >= Window)
        minute = Minute{now, 0};
    if (minute.requests >= PerMinute(kind))
        return false;
    ++minute.requests;
    return true;
}
