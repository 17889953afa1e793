// The pieces the network front end is built from: its bounded work queues and the
// whole-request time bound.

#include "boundedworkers.h"
#include "requestdeadlines.h"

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
