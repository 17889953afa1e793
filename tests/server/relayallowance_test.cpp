/*
 * Checks the daily relay byte ceiling with a fake clock: an account may reach DailyBytes exactly
 * but not pass it, other accounts are untouched, and a full Day clears the count.
 */
#include "fakeclock.h"
#include "relayallowance.h"

#include <gtest/gtest.h>

TEST(RelayAllowance, EachAccountHasItsOwnCeilingAndANewDayBeginsAfresh) {
    FakeClock clock;
    RelayAllowance allowance(clock);
    allowance.Count(1, RelayAllowance::DailyBytes - 10);
    EXPECT_FALSE(allowance.Exceeds(1, 10));
    EXPECT_TRUE(allowance.Exceeds(1, 11));
    EXPECT_FALSE(allowance.Exceeds(2, RelayAllowance::DailyBytes));
    clock.Advance(RelayAllowance::Day - std::chrono::seconds(1));
    EXPECT_TRUE(allowance.Exceeds(1, 11));
    clock.Advance(std::chrono::seconds(1));
    EXPECT_FALSE(allowance.Exceeds(1, RelayAllowance::DailyBytes));
}
