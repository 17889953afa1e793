/*
 * Chooses the lines of a bounded presence list. When the entries exceed the room, the caller and
 * partners are taken first, the rest are dealt out address by address in rounds, and those kept
 * are listed in their original order.
 */
#include "presencelist.h"

#include <algorithm>
#include <map>
#include <string>

std::vector<PresenceRegister::Entry>
PresenceList::Lines(const std::vector<PresenceRegister::Entry> &onLine, std::size_t room) const {
    if (onLine.size() <= room)
        return onLine;
    using Entry = PresenceRegister::Entry;
    std::vector<Entry> lines;
    std::vector<const Entry *> others;
    // The caller goes to the front and partners follow in table order; everyone else waits as a
    // pointer into onLine for the rounds below.
    for (const Entry &entry : onLine)
        if (entry.code == caller)
            lines.insert(lines.begin(), entry);
        else if (partners.contains(entry.code))
            lines.push_back(entry);
        else
            others.push_back(&entry);
    // The caller and partners alone can fill the room, and then nobody else is listed.
    if (lines.size() >= room) {
        lines.resize(room);
        return lines;
    }
    // An address's users in the order it gets them: an invitation to the caller first, then
    // the one longest on line, so that accounts made for a flood come after the players
    // who were already there.
    const auto before = [this](const Entry *a, const Entry *b) {
        const bool aInvites = inviters.contains(a->code);
        const bool bInvites = inviters.contains(b->code);
        if (aInvites != bInvites)
            return aInvites;
        return a->since != b->since ? a->since < b->since : a->code < b->code;
    };
    std::map<std::string, std::vector<const Entry *>> byAddress;
    for (const Entry *entry : others)
        byAddress[entry->address].push_back(entry);
    for (auto &[address, users] : byAddress)
        std::ranges::sort(users, before);
    std::set<const Entry *> kept;
    // Round n takes each address's n-th user. With room for 3 and addresses A (two users) and B
    // (one), round 0 offers A's first and B's, and round 1 offers A's second, so one address
    // cannot take every place.
    for (std::size_t round = 0; lines.size() + kept.size() < room; ++round) {
        std::vector<const Entry *> turn;
        for (const auto &[address, users] : byAddress)
            if (round < users.size())
                turn.push_back(users[round]);
        if (turn.empty())
            break;
        std::ranges::sort(turn, before);
        const std::size_t taken = std::min(turn.size(), room - lines.size() - kept.size());
        kept.insert(turn.begin(), turn.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    // Walking others keeps onLine's order for those kept, not the order of the rounds.
    for (const Entry *entry : others)
        if (kept.contains(entry))
            lines.push_back(*entry);
    return lines;
}
