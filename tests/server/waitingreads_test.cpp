// The held reads on their own, with a clock the test moves: what wakes them, what answers
// them, and the limits that keep one client from holding many.

#include "fakeclock.h"
#include "pagerequests.h"
#include "waitingread.h"
#include "waitingreads.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Wake = WaitingReads::Wake;
using Held = WaitingReads::Held;

class WaitingReadsTest : public ::testing::Test {
protected:
    /// Holds a read of `reader` for `wait`; its wakes are recorded in `woken[index]`.
    Held Hold(WaitingReads &reads, const WaitingReads::Reader &reader,
              std::chrono::seconds wait = 10s, std::string *why = nullptr) {
        const std::size_t index = woken.size();
        woken.emplace_back();
        return reads.Hold(
            reader, reads.Version(reader.game), clock.Now() + wait,
            [this, index](Wake w) { woken[index].push_back(w); }, why);
    }

    FakeClock clock;
    std::vector<std::vector<Wake>> woken;
};

} // namespace

TEST_F(WaitingReadsTest, AHeldReadLooksAgainWhenItsGameChangesAndWhenItsWaitEnds) {
    WaitingReads reads(clock, {});
    ASSERT_EQ(Hold(reads, {1, 0}), Held::Yes);
    reads.Changed(2);
    EXPECT_TRUE(woken[0].empty()) << "another game's news";
    reads.Changed(1);
    EXPECT_EQ(woken[0], std::vector{Wake::News});

    // None arrives: the read looks a last time when its wait ends, and only then.
    ASSERT_EQ(Hold(reads, {1, 0}), Held::Yes);
    clock.Advance(9s);
    reads.WakeDue();
    EXPECT_TRUE(woken[1].empty());
    clock.Advance(1s);
    reads.WakeDue();
    EXPECT_EQ(woken[1], std::vector{Wake::News});
    EXPECT_EQ(reads.Count(), 0u);
}

TEST_F(WaitingReadsTest, AChangeWhileThePageRanIsNotMissed) {
    WaitingReads reads(clock, {});
    const auto seen = reads.Version(1);
    reads.Changed(1);
    EXPECT_EQ(reads.Hold({1, 0}, seen, clock.Now() + 10s, [](Wake) {}), Held::Changed);
    EXPECT_EQ(reads.Count(), 0u);
}

TEST_F(WaitingReadsTest, TheGamesClockEndWakesItsReaders) {
    // A time-out is news: the reads of a game whose side to move runs out look again then.
    WaitingReads reads(clock, {}, [this](int game) -> std::optional<WaitingReads::TimePoint> {
        if (game == 1)
            return clock.Now() + 4s;
        return std::nullopt;
    });
    ASSERT_EQ(Hold(reads, {1, 0}), Held::Yes);
    ASSERT_EQ(Hold(reads, {2, 0}), Held::Yes);
    clock.Advance(4s);
    reads.WakeDue();
    EXPECT_EQ(woken[0], std::vector{Wake::News});
    EXPECT_TRUE(woken[1].empty());
}

TEST_F(WaitingReadsTest, AClientThatLeavesIsAnsweredBeforeItsWaitEndsAndOnlyIt) {
    WaitingReads reads(clock, {});
    // Three clients, each on a socket of its own; the one in the middle leaves.
    int sockets[3][2];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets[i]), 0);
        ASSERT_EQ(Hold(reads, {i + 1, 0, 0, "127.0.0.1", sockets[i][0]}), Held::Yes);
    }
    reads.WakeDue();
    EXPECT_EQ(woken, std::vector<std::vector<Wake>>(3)) << "the clients are still there";
    close(sockets[1][1]);
    reads.WakeDue();
    EXPECT_EQ(woken, (std::vector<std::vector<Wake>>{{}, {Wake::Answer}, {}}));
    EXPECT_EQ(reads.Count(), 2u);
    close(sockets[0][1]);
    close(sockets[2][1]);
    reads.WakeDue();
    EXPECT_EQ(woken,
              (std::vector<std::vector<Wake>>{{Wake::Answer}, {Wake::Answer}, {Wake::Answer}}));
    for (auto &pair : sockets)
        close(pair[0]);
}

TEST_F(WaitingReadsTest, StoppingAnswersEveryHeldReadAndHoldsNoMore) {
    WaitingReads reads(clock, {});
    ASSERT_EQ(Hold(reads, {1, 0}), Held::Yes);
    ASSERT_EQ(Hold(reads, {2, 1}), Held::Yes);
    reads.Stop();
    EXPECT_EQ(woken[0], std::vector{Wake::Answer});
    EXPECT_EQ(woken[1], std::vector{Wake::Answer});
    EXPECT_EQ(Hold(reads, {3, 0}), Held::Stopping);
}

TEST_F(WaitingReadsTest, OneReadPerGameAndPlayerAFewPerSessionAndAddressAndACeiling) {
    WaitingReads reads(clock, {2, 2, 5});
    // The same game and player: the newer replaces the older, which is answered at once.
    ASSERT_EQ(Hold(reads, {1, 0, 7, "a"}), Held::Yes);
    ASSERT_EQ(Hold(reads, {1, 0, 7, "b"}), Held::Yes);
    EXPECT_EQ(woken[0], std::vector{Wake::Answer});
    EXPECT_TRUE(woken[1].empty());
    // A reader the server cannot name replaces nobody.
    ASSERT_EQ(Hold(reads, {1, std::nullopt, 0, "c"}), Held::Yes);
    ASSERT_EQ(Hold(reads, {1, std::nullopt, 0, "c"}), Held::Yes);
    EXPECT_TRUE(woken[2].empty());

    struct Case {
        WaitingReads::Reader reader;
        Held held;
        const char *why;
    } cases[] = {
        {{2, 0, 7, "d"}, Held::Yes, "the session's second"},
        {{3, 0, 7, "e"}, Held::Refused, "too many waiting reads for this session"},
        {{3, 0, 0, "c"}, Held::Refused, "too many waiting reads from this address"},
        {{3, 0, 0, "f"}, Held::Yes, "the fifth of all"},
        {{4, 0, 0, "g"}, Held::Refused, "busy: too many waiting reads"},
    };
    for (const Case &c : cases) {
        std::string why;
        EXPECT_EQ(Hold(reads, c.reader, 10s, &why), c.held) << c.why;
        if (c.held == Held::Refused)
            EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(reads.Count(), 5u);
}

TEST(WaitSeconds, AWaitIsWholeSecondsHeldToTheServersMaximum) {
    struct Case {
        const char *text;
        std::optional<int> seconds;
    } cases[] = {
        {"0", 0},           {"20", 20},  {"25", 25}, {"36000", WaitingRead::MaximumSeconds},
        {"-5", {}},         {"abc", {}}, {"", {}},   {"1.5", {}},
        {"99999999999", {}}};
    for (const Case &c : cases)
        EXPECT_EQ(ParseWaitSeconds(c.text), c.seconds) << c.text;
    // A peer that sends no wait is read as before; one that does is read with it.
    EXPECT_EQ(ReadRelayReadRequest("arq=7.txt&indexpos=3&").waitSeconds, 0);
    const RelayReadRequest waiting = ReadRelayReadRequest("arq=7.txt&indexpos=3&espera=20&");
    EXPECT_EQ(waiting.error, "");
    EXPECT_EQ(waiting.from, 3);
    EXPECT_EQ(waiting.waitSeconds, 20);
    EXPECT_EQ(ReadPollRequest("txtcod=7.txt&txtid=2&txtmsn=&espera=9&").waitSeconds, 9);
    EXPECT_EQ(ReadPollRequest("txtcod=7.txt&txtid=2&txtmsn=&").error, "");
}
