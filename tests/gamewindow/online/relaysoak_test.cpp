#include "relaysoak.h"

#include <gtest/gtest.h>

namespace {

/// Seeds whose schedules broke an invariant of an earlier outbox, replayed on every run:
/// 1 lines kept with their blanks, 2 a line written again without a read-back, 16 a
/// read-back of part of the relay taken as all of it.
constexpr std::uint64_t kFixedSeeds[] = {1, 2, 16};

} // namespace

TEST(RelaySoak, RoughGamesKeepEveryLineOnceAndInOrder) {
    // A few seconds' worth; tools/relay-soak plays many more.
    const RelaySoak::RunResult run = RelaySoak::PlayGames(1000, 400);
    EXPECT_TRUE(run.failure.isEmpty())
        << "seed " << run.failingSeed << " (replay: relay-soak --replay " << run.failingSeed
        << "): " << run.failure.toStdString();
    EXPECT_GT(run.lines, run.games);
    // A third of the games read by waiting reads, some held and some cut by a player's line.
    EXPECT_GT(run.heldReads, 0);
    EXPECT_GT(run.cutReads, 0);
}

TEST(RelaySoak, SchedulesThatOnceFailedHold) {
    for (const std::uint64_t seed : kFixedSeeds)
        EXPECT_EQ(RelaySoak::PlayGame(seed).failure.toStdString(), "") << "seed " << seed;
}
