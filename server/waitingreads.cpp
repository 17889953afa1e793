#include "waitingreads.h"

#include <poll.h>
#include <vector>

namespace {

std::size_t Slot(int game) {
    return static_cast<unsigned>(game) % 4096;
}

/// Whether a watched client has closed its side or reset the connection: it sent its whole
/// request before, so anything it does now is leaving.
bool Left(const pollfd &watched) {
    return watched.fd >= 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

} // namespace

WaitingReads::WaitingReads(const Clock &clock, Limits limits,
                           std::function<std::optional<TimePoint>(int game)> clockEnd)
    : m_clock(clock), m_limits(limits), m_clockEnd(std::move(clockEnd)) {}

std::uint64_t WaitingReads::Version(int game) const {
    std::lock_guard lock(m_mutex);
    return m_versions[Slot(game)];
}

WaitingReads::Held WaitingReads::Hold(const Reader &reader, std::uint64_t seen, TimePoint end,
                                      Waker waker, std::string *why) {
    // Asked before the lock: the referee takes its own.
    const std::optional<TimePoint> clockEnd = m_clockEnd ? m_clockEnd(reader.game) : std::nullopt;
    Waker replaced;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return Held::Stopping;
        if (m_versions[Slot(reader.game)] != seen)
            return Held::Changed;
        // A newer read of the same game and player replaces the older, whose client has
        // usually gone: a cut connection never holds the player's place.
        if (reader.player)
            if (const auto older = m_byPlayer.find({reader.game, *reader.player});
                older != m_byPlayer.end())
                replaced = Release(older->second);
        if (std::string reason = LimitReason(reader); !reason.empty()) {
            if (why)
                *why = std::move(reason);
            // The replaced read is still answered, below.
            if (!replaced)
                return Held::Refused;
        } else {
            m_held.push_back(Entry{reader, end, clockEnd, std::move(waker), m_nextNumber++});
            const Position added = std::prev(m_held.end());
            m_byGame.emplace(reader.game, added);
            if (reader.player)
                m_byPlayer[{reader.game, *reader.player}] = added;
            if (reader.user)
                ++m_perUser[reader.user];
            ++m_perAddress[reader.address];
            waker = nullptr;
        }
    }
    if (replaced)
        replaced(Wake::Answer);
    return waker ? Held::Refused : Held::Yes;
}

std::string WaitingReads::LimitReason(const Reader &reader) const {
    if (m_limits.total && m_held.size() >= m_limits.total)
        return "busy: too many waiting reads";
    if (m_limits.perSession && reader.user) {
        const auto held = m_perUser.find(reader.user);
        if (held != m_perUser.end() && held->second >= m_limits.perSession)
            return "too many waiting reads for this session";
    }
    if (m_limits.perAddress) {
        const auto held = m_perAddress.find(reader.address);
        if (held != m_perAddress.end() && held->second >= m_limits.perAddress)
            return "too many waiting reads from this address";
    }
    return {};
}

void WaitingReads::Changed(int game) {
    std::vector<Waker> woken;
    {
        std::lock_guard lock(m_mutex);
        ++m_versions[Slot(game)];
        const auto [first, last] = m_byGame.equal_range(game);
        std::vector<Position> held;
        for (auto it = first; it != last; ++it)
            held.push_back(it->second);
        for (const Position entry : held)
            woken.push_back(Release(entry));
    }
    for (Waker &waker : woken)
        waker(Wake::News);
}

void WaitingReads::ChangedPresence() {
    std::vector<Waker> woken;
    {
        std::lock_guard lock(m_mutex);
        // Presence pings wait on negative numbers, which come first in the map.
        std::vector<Position> held;
        for (auto it = m_byGame.begin(); it != m_byGame.end() && it->first < 0; ++it) {
            ++m_versions[Slot(it->first)];
            held.push_back(it->second);
        }
        for (const Position entry : held)
            woken.push_back(Release(entry));
    }
    for (Waker &waker : woken)
        waker(Wake::News);
}

void WaitingReads::WakeDue() {
    // One call looks at every held client (a negative socket is passed over), outside the
    // lock: with thousands held it takes milliseconds, which no read woken by a move should
    // wait for. A read released meanwhile is passed over by its number, so that a socket
    // closed and reused for another client never answers that client.
    std::vector<pollfd> watched;
    std::vector<std::uint64_t> numbers;
    {
        std::lock_guard lock(m_mutex);
        watched.reserve(m_held.size());
        numbers.reserve(m_held.size());
        for (const Entry &entry : m_held) {
            watched.push_back(pollfd{entry.reader.socket, POLLRDHUP, 0});
            numbers.push_back(entry.number);
        }
    }
    if (!watched.empty())
        ::poll(watched.data(), watched.size(), 0);
    std::vector<std::uint64_t> left;
    for (std::size_t i = 0; i < watched.size(); ++i)
        if (Left(watched[i]))
            left.push_back(numbers[i]);

    std::vector<std::pair<Waker, Wake>> woken;
    {
        std::lock_guard lock(m_mutex);
        const TimePoint now = m_clock.Now();
        // Both m_held and `left` go up by number.
        auto leaving = left.begin();
        for (auto entry = m_held.begin(); entry != m_held.end();) {
            const auto next = std::next(entry);
            while (leaving != left.end() && *leaving < entry->number)
                ++leaving;
            if (leaving != left.end() && *leaving == entry->number)
                woken.emplace_back(Release(entry), Wake::Answer);
            else if (now >= entry->end || (entry->clockEnd && now >= *entry->clockEnd))
                woken.emplace_back(Release(entry), Wake::News);
            entry = next;
        }
    }
    for (auto &[waker, why] : woken)
        waker(why);
}

void WaitingReads::Stop() {
    std::vector<Waker> woken;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        while (!m_held.empty())
            woken.push_back(Release(m_held.begin()));
    }
    for (Waker &waker : woken)
        waker(Wake::Answer);
}

std::size_t WaitingReads::Count() const {
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

WaitingReads::Waker WaitingReads::Release(Position entry) {
    const Reader &reader = entry->reader;
    const auto [first, last] = m_byGame.equal_range(reader.game);
    for (auto it = first; it != last; ++it)
        if (it->second == entry) {
            m_byGame.erase(it);
            break;
        }
    if (reader.player)
        m_byPlayer.erase({reader.game, *reader.player});
    if (reader.user && --m_perUser[reader.user] == 0)
        m_perUser.erase(reader.user);
    if (--m_perAddress[reader.address] == 0)
        m_perAddress.erase(reader.address);
    Waker waker = std::move(entry->waker);
    m_held.erase(entry);
    return waker;
}
