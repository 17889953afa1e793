#pragma once

#include <cstdint>
#include <vector>

/// What the search learnt of a position, kept so that the same position met again (by
/// another move order, or in the next iteration) is not searched afresh: the best move found
/// there, orders its moves first; a score searched deep enough may end the search there.
///
/// Entries belong to one search: StartSearch makes every older entry count as absent, since
/// the next search may score positions differently (its piece tables follow the material at
/// its root). One entry per slot; a new result replaces what is there, except that a deeper
/// result of the same search is kept over a shallower one of another position.
class TranspositionTable {
public:
    /// How a stored score bounds the true one.
    enum class Bound : std::uint8_t { Exact, Lower, Upper };

    struct Entry {
        std::uint64_t key = 0;
        std::int16_t score = 0;
        std::uint8_t depth = 0;
        Bound bound = Bound::Exact;
        /// The best move as the engine board's squares 0..63, and its promotion piece.
        std::uint8_t from = 0;
        std::uint8_t to = 0;
        std::uint8_t promote = 0;
        /// The search that stored it; 0 is never one, so a slot never written is empty.
        std::uint8_t search = 0;
    };

    /// 2^20 slots of 16 bytes; allocated at the first StartSearch, not before, since most
    /// boards never search.
    static constexpr std::size_t Slots = std::size_t{1} << 20;

    /// A score as stored for a position at `ply` from the root: a mate counted from the
    /// position rather than from the root, so that it holds wherever the position comes back.
    static int ToStored(int score, int ply);
    /// A stored score as seen from a position at `ply` from the root.
    static int FromStored(int stored, int ply);

    /// Begins a new search: forgets every entry of the earlier ones.
    void StartSearch();
    /// The entry of this search for the position with this key, or nullptr.
    const Entry *Find(std::uint64_t key) const;
    /// Stores what a search of the position with this key found.
    void Store(const Entry &entry);

private:
    std::vector<Entry> m_entries;
    std::uint8_t m_search = 0;
};
