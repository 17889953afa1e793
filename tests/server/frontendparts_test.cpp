// The pieces the network front end is built from: its bounded work queues, the
// whole-request time bound and the client address it counts by.

#include "boundedworkers.h"
#include "clientaddress.h"
#include "requestdeadlines.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(BoundedWorkers, RefusesWorkBeyondItsQueueAndFinishesWhatItTook) {
    std::atomic<int> done = 0;
    std::latch release(1);
    {
        BoundedWorkers workers(1, 2);
        std::latch started(1);
        // The one thread is held by the first task; two more fit in the queue.
        ASSERT_TRUE(workers.TryRun([&] {
            started.count_down();
            release.wait();
            ++done;
        }));
        started.wait();
        EXPECT_TRUE(workers.TryRun([&] { ++done; }));
        EXPECT_TRUE(workers.TryRun([&] { ++done; }));
        EXPECT_FALSE(workers.TryRun([&] { ++done; })) << "the queue is full";
        release.count_down();
        workers.Finish();
        EXPECT_EQ(done, 3) << "every task taken was run";
        EXPECT_FALSE(workers.TryRun([&] { ++done; })) << "nothing is taken after Finish";
    }
    EXPECT_EQ(done, 3);
}

TEST(RequestDeadlines, ShutsDownOnlyConnectionsPastTheirTime) {
    int late[2];
    int prompt[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, late), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, prompt), 0);
    RequestDeadlines deadlines(10s);
    const auto start = RequestDeadlines::Clock::now();
    deadlines.Watch(&late, late[0], start);
    deadlines.Watch(&prompt, prompt[0], start + 5s);
    EXPECT_EQ(deadlines.ShutDownLate(start + 9s), 0);
    deadlines.Forget(&prompt);
    EXPECT_EQ(deadlines.ShutDownLate(start + 20s), 1) << "the forgotten one is left alone";
    char byte = 0;
    EXPECT_EQ(recv(late[1], &byte, 1, MSG_DONTWAIT), 0) << "the client sees the end";
    EXPECT_EQ(recv(prompt[1], &byte, 1, MSG_DONTWAIT), -1) << "still open, nothing to read";
    for (const int socket : {late[0], late[1], prompt[0], prompt[1]})
        close(socket);
}

TEST(ClientAddress, AProxiedClientIsGroupedAsADirectOne) {
    // An IPv6 client is one /64 whether it comes directly or is named by the proxy, so a
    // guesser cannot take a fresh address from its block for every try.
    const std::pair<const char *, std::optional<std::string>> cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:bbbb::9", "2001:db8:1:2::/64"},
        {"::ffff:203.0.113.7", "203.0.113.7"},
        {"", std::nullopt},
        {"unknown", std::nullopt},
        {"203.0.113.7, 10.0.0.1", std::nullopt},
        {"2001:db8:1:2:aaaa::1aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", std::nullopt},
    };
    for (const auto &[written, expected] : cases)
        EXPECT_EQ(ClientAddressText(std::string_view(written)), expected) << written;
}

TEST(ClientAddress, LoopbackIncludesIPv4CarriedInIPv6) {
    auto v6 = [](const char *text) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &address.sin6_addr);
        return address;
    };
    for (const char *text : {"::1", "::ffff:127.0.0.1", "::ffff:127.3.2.1"}) {
        const sockaddr_in6 address = v6(text);
        EXPECT_TRUE(IsLoopback(reinterpret_cast<const sockaddr *>(&address))) << text;
    }
    for (const char *text : {"::ffff:10.0.0.1", "2001:db8::1"}) {
        const sockaddr_in6 address = v6(text);
        EXPECT_FALSE(IsLoopback(reinterpret_cast<const sockaddr *>(&address))) << text;
    }
}
