#include "computersettings.h"
#include "gameclock.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 Start = 1000;
const TimeControl FiveAndFive{300000, 5000};

} // namespace

TEST(GameClock, MovesUseTimeAndEarnTheIncrement) {
    GameClock clock;
    clock.Start(FiveAndFive, true, Start);
    EXPECT_EQ(clock.Figure(true, Start + 12000), 288000);
    EXPECT_EQ(clock.Figure(false, Start + 12000), 300000);
    clock.MoveMade(true, Start + 12000);
    EXPECT_EQ(clock.Figure(true, Start + 20000), 293000);
    EXPECT_EQ(clock.Figure(false, Start + 20000), 292000);
    clock.MoveMade(false, Start + 20000);
    EXPECT_EQ(clock.Figure(false, Start + 20000), 297000);
    EXPECT_EQ(clock.Used(true), 12000);
    EXPECT_EQ(clock.Used(false), 8000);
}

TEST(GameClock, TheLastTwentiethOfASecondAndTheBoundary) {
    // A move made with 0.05 s left is in time and earns the increment.
    GameClock clock;
    clock.Start(FiveAndFive, true, Start);
    EXPECT_FALSE(clock.RanOut(true, Start + 299950));
    clock.MoveMade(true, Start + 299950);
    EXPECT_EQ(clock.Figure(true, Start + 299950), 5050);

    // At exactly no time left the time is out; a move then earns nothing back.
    clock.Start(FiveAndFive, true, Start);
    EXPECT_FALSE(clock.RanOut(true, Start + 299999));
    EXPECT_TRUE(clock.RanOut(true, Start + 300000));
    EXPECT_FALSE(clock.RanOut(false, Start + 300000));
    clock.MoveMade(true, Start + 301000);
    EXPECT_EQ(clock.Figure(true, Start + 301000), 0);
    EXPECT_TRUE(clock.RanOut(true, Start + 301000));
}

TEST(GameClock, WithoutALimitTheUsedTimesNeverRunOut) {
    GameClock clock;
    clock.Start({}, false, Start);
    EXPECT_EQ(clock.Figure(false, Start + 5000000), 5000000);
    EXPECT_FALSE(clock.RanOut(false, Start + 5000000));
    clock.MoveMade(false, Start + 3000);
    EXPECT_EQ(clock.Figure(false, Start + 9000), 3000);
    EXPECT_EQ(clock.Figure(true, Start + 9000), 6000);
    // The tick count wraps round without a leap.
    clock.Start({}, true, 0xFFFFFF00u);
    EXPECT_EQ(clock.Figure(true, 0x100u), 0x200);
}

TEST(GameClock, TheServersFiguresWinAndTheCountGoesOnFromThem) {
    GameClock clock;
    clock.Start(FiveAndFive, true, Start);
    clock.TakeServerReading({FiveAndFive, 250000, 280000, ClockReply::BlackRunning}, Start + 40000);
    EXPECT_EQ(clock.Figure(true, Start + 41000), 250000);
    EXPECT_EQ(clock.Figure(false, Start + 41000), 279000);
    EXPECT_TRUE(clock.Runs(false));
    // A clock the server runs for nobody stands still.
    clock.TakeServerReading({FiveAndFive, 250000, 280000, ClockReply::NoneRunning}, Start + 50000);
    EXPECT_EQ(clock.Figure(false, Start + 90000), 280000);
    // Without a limit the server's figures are used times.
    clock.TakeServerReading({{}, 7000, 9000, ClockReply::WhiteRunning}, Start + 100000);
    EXPECT_FALSE(clock.Limited());
    EXPECT_EQ(clock.Figure(true, Start + 101000), 8000);
}

TEST(GameClock, TheComputersShareOfItsTime) {
    const struct {
        int level;
        qint64 left, increment;
        int budget;
    } cases[] = {
        {0, 300000, 0, 10000},    // a thirtieth
        {5000, 300000, 0, 5000},  // within the level's budget
        {0, 600000, 5000, 25000}, // and the increment
        {0, 4000, 5000, 2000},    // never more than half of what is left
        {0, 0, 0, 50},            // and never nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClockedThinkingBudget(c.level, c.left, c.increment), c.budget) << c.left;
}
