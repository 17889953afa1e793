#include "fakeclock.h"
#include "sessiontable.h"

#include <gtest/gtest.h>
#include <sodium.h>

TEST(SessionTable, ATokenActsForItsUserUntilUnusedForItsLifetime) {
    ASSERT_GE(sodium_init(), 0);
    FakeClock clock;
    SessionTable sessions(clock);
    const std::string ana = sessions.Begin(7);
    const std::string bia = sessions.Begin(8);
    EXPECT_EQ(ana.size(), 2 * SessionTable::TokenBytes);
    EXPECT_EQ(ana.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(ana, bia);
    EXPECT_EQ(sessions.UserOf(ana), 7);
    EXPECT_EQ(sessions.UserOf(bia), 8);

    // Each use keeps the session alive; a lifetime without one ends it.
    clock.Advance(SessionTable::Lifetime - std::chrono::seconds(1));
    EXPECT_EQ(sessions.UserOf(ana), 7);
    clock.Advance(SessionTable::Lifetime - std::chrono::seconds(1));
    EXPECT_EQ(sessions.UserOf(ana), 7);
    EXPECT_EQ(sessions.UserOf(bia), std::nullopt);
}

TEST(SessionTable, ANewLoginOrALogoffEndsTheOldSessionAndForgedTokensActForNobody) {
    ASSERT_GE(sodium_init(), 0);
    FakeClock clock;
    SessionTable sessions(clock);
    const std::string first = sessions.Begin(7);
    const std::string second = sessions.Begin(7);
    EXPECT_EQ(sessions.UserOf(first), std::nullopt);
    EXPECT_EQ(sessions.UserOf(second), 7);
    for (const std::string &forged :
         {std::string(), second.substr(0, second.size() - 1), second + "0",
          std::string(second.size(), '0'), std::string(100000, 'a')})
        EXPECT_EQ(sessions.UserOf(forged), std::nullopt) << forged.substr(0, 40);
    sessions.End(second);
    EXPECT_EQ(sessions.UserOf(second), std::nullopt);
}
