// The in-memory relay lines: what is read, extended and dropped.

#include "relaycache.h"

#include <gtest/gtest.h>

TEST(RelayCache, KeepsExtendsAndReadsFromAPosition) {
    RelayCache cache;
    // A game that was never kept reads as absent, not as an empty list.
    EXPECT_FALSE(cache.Lines(1, 0));
    // Append only extends a game already kept, so this line is dropped and does not start game 1.
    cache.Append(1, "ignored: game 1 is not kept yet");
    EXPECT_FALSE(cache.Lines(1, 0));
    cache.Keep(1, {"a", "b"});
    cache.Append(1, "c");
    EXPECT_EQ(cache.Lines(1, 0), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(cache.Lines(1, 2), (std::vector<std::string>{"c"}));
    // For a kept game, reading from the end or past it gives an empty list, not absence.
    EXPECT_EQ(cache.Lines(1, 3), std::vector<std::string>{});
    EXPECT_EQ(cache.Lines(1, 1000), std::vector<std::string>{});
}

TEST(RelayCache, AFullCacheDropsTheGamesReadLeastRecently) {
    RelayCache cache;
    for (int game = 1; game <= static_cast<int>(RelayCache::MaximumGames); ++game)
        cache.Keep(game, {"x"});
    // Reading game 1 makes it the most recently read, so the eviction that Keep causes below
    // passes it over and takes game 2.
    cache.Lines(1, 0);
    cache.Keep(100000, {"new"});
    EXPECT_TRUE(cache.Lines(1, 0)) << "read just now";
    EXPECT_FALSE(cache.Lines(2, 0)) << "the oldest read";
    EXPECT_TRUE(cache.Lines(static_cast<int>(RelayCache::MaximumGames), 0));
    EXPECT_TRUE(cache.Lines(100000, 0));
}

TEST(RelayCache, TooMuchTextDropsGamesToo) {
    RelayCache cache;
    // At one mebibyte per line, seventy games go past the default byte limit, so the games kept
    // first are dropped.
    const std::string line(1024 * 1024, 'x');
    for (int game = 1; game <= 70; ++game)
        cache.Keep(game, {line});
    EXPECT_FALSE(cache.Lines(1, 0));
    EXPECT_TRUE(cache.Lines(70, 0));
}

TEST(RelayCache, AppendingFreesRoomSoTheCacheStaysUnderItsLimit) {
    constexpr std::size_t Limit = 256 * 1024;
    // Sixteen games each growing by 1000 bytes a round hold 256000 bytes after sixteen rounds; the
    // seventeenth round would make 272000, over the 262144 limit, so appends must evict.
    RelayCache cache(Limit);
    const std::string line(1000, 'x');
    for (int game = 1; game <= 16; ++game)
        cache.Keep(game, {});
    for (int round = 0; round < 100; ++round)
        for (int game = 1; game <= 16; ++game) {
            cache.Append(game, line);
            // Checked after every single append, not only at the end.
            ASSERT_LE(cache.Bytes(), Limit);
        }
    EXPECT_TRUE(cache.Lines(16, 0)) << "the game written last is still kept";
}

TEST(RelayCache, OneReadStopsAtItsByteBound) {
    const std::vector<std::string> lines = {"aaaa", "bbbb", "cccc", "dddd"};
    // Each later line costs its length and the four bytes of its "<BR>".
    EXPECT_EQ(LinesWithin(lines, 0, 12), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(LinesWithin(lines, 1, 1000), (std::vector<std::string>{"bbbb", "cccc", "dddd"}));
    // Even with a one-byte bound the first line is returned, so a reader always moves forward.
    EXPECT_EQ(LinesWithin(lines, 2, 1), std::vector<std::string>{"cccc"}) << "always one line";
    EXPECT_EQ(LinesWithin(lines, 4, 1000), std::vector<std::string>{});
}
