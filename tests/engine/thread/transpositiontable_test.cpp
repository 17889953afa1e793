// The transposition table: what it keeps, for how long, and the mate scores the search
// takes from it.
#include "enginesearch.h"
#include "fen.h"
#include "transpositiontable.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

TranspositionTable::Entry EntryFor(std::uint64_t key, int depth, int score) {
    TranspositionTable::Entry entry;
    entry.key = key;
    entry.depth = static_cast<std::uint8_t>(depth);
    entry.score = static_cast<std::int16_t>(score);
    return entry;
}

int MovesIn(const std::string &line) {
    std::istringstream words(line);
    int count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

} // namespace

TEST(TranspositionTable, KeepsOnlyTheRunningSearchsEntries) {
    TranspositionTable table;
    EXPECT_EQ(table.Find(42), nullptr); // before any search: nothing, and nothing allocated
    table.Store(EntryFor(42, 3, 17));
    EXPECT_EQ(table.Find(42), nullptr);

    table.StartSearch();
    table.Store(EntryFor(42, 3, 17));
    ASSERT_NE(table.Find(42), nullptr);
    EXPECT_EQ(table.Find(42)->score, 17);
    EXPECT_EQ(table.Find(42 + TranspositionTable::Slots), nullptr); // same slot, other key

    // Numbers of searches come round after 255: an entry of as many searches ago is gone too.
    for (int search = 0; search < 256; ++search) {
        table.StartSearch();
        EXPECT_EQ(table.Find(42), nullptr) << "search " << search;
    }
}

TEST(TranspositionTable, ADeeperResultOfAnotherPositionKeepsItsSlot) {
    TranspositionTable table;
    table.StartSearch();
    const std::uint64_t other = 42 + TranspositionTable::Slots;
    table.Store(EntryFor(42, 5, 1));
    table.Store(EntryFor(other, 2, 2));
    EXPECT_NE(table.Find(42), nullptr);
    EXPECT_EQ(table.Find(other), nullptr);

    table.Store(EntryFor(42, 1, 3)); // the same position: the newer result replaces
    EXPECT_EQ(table.Find(42)->score, 3);
    table.Store(EntryFor(other, 2, 2));
    EXPECT_EQ(table.Find(other)->score, 2);

    table.StartSearch(); // an older search's deeper entry gives way
    table.Store(EntryFor(42 + 2 * TranspositionTable::Slots, 1, 4));
    EXPECT_EQ(table.Find(42 + 2 * TranspositionTable::Slots)->score, 4);
}

// A mate is stored as its distance from the position, so that the position met at another
// ply gives the distance from the new root; other scores are stored as they are.
TEST(TranspositionTable, MatesAreStoredAsDistancesFromThePosition) {
    const int mate = EngineSearch::MateScore;
    struct Case {
        int score, storedAtPly, readAtPly, read;
    } cases[] = {
        {mate - 5, 2, 4, mate - 7},       // mating: 3 plies from the position found at ply 2
        {-(mate - 5), 2, 4, -(mate - 7)}, // being mated
        {mate - 9, 6, 1, mate - 4},       {250, 3, 7, 250}, {-250, 3, 7, -250},
    };
    for (const Case &c : cases) {
        const int stored = TranspositionTable::ToStored(c.score, c.storedAtPly);
        EXPECT_EQ(TranspositionTable::FromStored(stored, c.readAtPly), c.read) << c.score;
        EXPECT_EQ(TranspositionTable::FromStored(stored, c.storedAtPly), c.score) << c.score;
    }
}

// Mates met again through the table at another ply still count their moves from the root:
// a mate in n plies scores MateScore - n, and the line shows those n plies.
TEST(TranspositionTable, MatesFoundThroughTheTableScoreTheirDistance) {
    struct Case {
        const char *fen;
        int depth;
        const char *firstMove;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 4, "a1a8"},
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 5, "c6c7"},
        {"6k1/8/6K1/8/8/8/8/3R4 w - - 0 1", 5, ""},
        {"4k3/8/4K3/8/8/8/8/Q7 w - - 0 1", 7, ""},
        {"7k/8/8/8/8/8/8/K2R2R1 w - - 0 1", 7, ""},
        {"1k6/8/1K6/8/8/8/8/7R b - - 0 1", 6, "b8c8"},
    };
    for (const Case &c : cases) {
        auto engine = std::make_unique<EngineSearch>();
        engine->LoadPosition(*ParseFen(c.fen, nullptr));
        engine->Think(c.depth);
        const std::string line = engine->PrincipalLine();
        const int plies = EngineSearch::MateScore - std::abs(engine->Score());
        EXPECT_LE(plies, 12) << c.fen << ": no mate found, score " << engine->Score();
        EXPECT_EQ(MovesIn(line), plies) << c.fen << ": " << line;
        if (*c.firstMove)
            EXPECT_EQ(line.substr(0, 4), c.firstMove) << c.fen;
    }
}
