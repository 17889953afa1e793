#include "transpositiontable.h"

#include "enginesearch.h"

#include <algorithm>

namespace {

/// Scores beyond this are mates: no line is longer than the search's ply tables.
constexpr int MateBound = EngineSearch::MateScore - EngineSearch::MaxPly;

} // namespace

int TranspositionTable::ToStored(int score, int ply) {
    return score >= MateBound ? score + ply : score <= -MateBound ? score - ply : score;
}

int TranspositionTable::FromStored(int stored, int ply) {
    return stored >= MateBound ? stored - ply : stored <= -MateBound ? stored + ply : stored;
}

void TranspositionTable::StartSearch() {
    if (m_entries.empty())
        m_entries.resize(Slots);
    // After 255 searches the numbers come round again: clear, so that no entry of the search
    // that had this number before is taken for one of this search.
    if (++m_search == 0) {
        std::fill(m_entries.begin(), m_entries.end(), Entry{});
        m_search = 1;
    }
}

const TranspositionTable::Entry *TranspositionTable::Find(std::uint64_t key) const {
    if (m_entries.empty())
        return nullptr;
    const Entry &entry = m_entries[key & (Slots - 1)];
    return entry.search == m_search && entry.key == key ? &entry : nullptr;
}

void TranspositionTable::Store(const Entry &entry) {
    if (m_entries.empty())
        return;
    Entry &slot = m_entries[entry.key & (Slots - 1)];
    if (slot.search == m_search && slot.key != entry.key && slot.depth > entry.depth)
        return;
    slot = entry;
    slot.search = m_search;
}
