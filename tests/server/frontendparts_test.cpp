// The pieces the network front end is built from: its bounded work queues, the rules for
// connections still sending their request, the client address it counts by, and what its
// limits ask of the rest of the server.

#include "boundedworkers.h"
#include "clientaddress.h"
#include "httpfrontend.h"
#include "idleconnections.h"
#include "relaycache.h"
#include "servermetrics.h"

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cstring>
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

/// Socket pairs standing for connections: the server's end is handed to IdleConnections,
/// the client's end shows whether it was shut down.
class SocketPairs {
public:
    explicit SocketPairs(int count) : m_pairs(static_cast<std::size_t>(count)) {
        for (auto &pair : m_pairs)
            EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair.data()), 0);
    }
    ~SocketPairs() {
        for (auto &pair : m_pairs)
            for (const int socket : pair)
                close(socket);
    }
    SocketPairs(const SocketPairs &) = delete;
    SocketPairs &operator=(const SocketPairs &) = delete;

    int Server(int i) const { return m_pairs[static_cast<std::size_t>(i)][0]; }
    const void *Key(int i) const { return &m_pairs[static_cast<std::size_t>(i)]; }
    /// Sends a byte from the client's end that the server's end has not read.
    void SendToServer(int i) const {
        EXPECT_EQ(send(m_pairs[static_cast<std::size_t>(i)][1], "x", 1, 0), 1);
    }
    /// Whether the server's end was shut down, as the client sees it.
    bool ShutDown(int i) const {
        char byte = 0;
        return recv(m_pairs[static_cast<std::size_t>(i)][1], &byte, 1, MSG_DONTWAIT) == 0;
    }
    /// "x" for each connection shut down, "." for each still open.
    std::string Pattern() const {
        std::string pattern;
        for (int i = 0; i < static_cast<int>(m_pairs.size()); ++i)
            pattern += ShutDown(i) ? 'x' : '.';
        return pattern;
    }

private:
    std::vector<std::array<int, 2>> m_pairs;
};

TEST(IdleConnections, ShutsDownOnlyConnectionsPastTheirTime) {
    SocketPairs connections(3);
    IdleConnections idle({10s, 0, 0});
    const auto start = IdleConnections::Clock::now();
    idle.Opened(connections.Key(0), connections.Server(0), "a", start);
    idle.Opened(connections.Key(1), connections.Server(1), "a", start + 5s);
    idle.Opened(connections.Key(2), connections.Server(2), "a", start + 6s);
    EXPECT_EQ(idle.ShutDownLate(start + 9s), 0);
    idle.Completed(connections.Key(1));
    EXPECT_EQ(idle.ShutDownLate(start + 20s), 2) << "the completed one is left alone";
    EXPECT_EQ(connections.Pattern(), "x.x");
    EXPECT_EQ(idle.OpenCount(), 3u) << "shut down, but not yet closed by the library";
    for (int i = 0; i < 3; ++i)
        idle.Closed(connections.Key(i));
    EXPECT_EQ(idle.OpenCount(), 0u);
}

TEST(IdleConnections, AnAddressHoldsAFewAndTheOldestWithoutASessionGoFirst) {
    // Three idle connections per address, room for six before the pressure line.
    const auto now = IdleConnections::Clock::now();
    const struct {
        const char *addresses; // one letter per connection, opened in this order
        const char *marks;     // "s": it showed a live session, "u": it sent unread bytes,
                               // "c": its whole request came in
        const char *expected;  // "x" where the connection was shut down
    } cases[] = {
        {"aaa", "...", "..."},
        {"aaaa", "....", "x..."},
        {"aaaaab", "s.....", ".xx..."},
        {"aaaa", "sss.", "...x"},
        {"aaaa", "uu..", "..x."},
        {"aaaab", "c....", "....."},
        {"abcdefg", ".......", "x......"},
        {"abcdefg", "ss.....", "..x...."},
        {"abcdefgh", "ssc.....", "...xx..."},
    };
    for (const auto &c : cases) {
        const int count = static_cast<int>(std::strlen(c.addresses));
        SocketPairs connections(count);
        IdleConnections idle({10s, 3, 6, 1s});
        for (int i = 0; i < count; ++i) {
            idle.Opened(connections.Key(i), connections.Server(i), std::string(1, c.addresses[i]),
                        now);
            if (c.marks[i] == 's')
                idle.ShowedSession(connections.Key(i), 1);
            if (c.marks[i] == 'u')
                connections.SendToServer(i);
            if (c.marks[i] == 'c')
                idle.Completed(connections.Key(i));
        }
        // Connections in their first moment are left alone, however many one address has
        // (the cases of one crowded address begin "aa"); the pressure line acts at once.
        idle.ShutDownSurplus(now + 500ms);
        const bool crowdedAddress = c.addresses[1] == 'a';
        const std::string beforeTheMoment =
            crowdedAddress ? std::string(static_cast<std::size_t>(count), '.') : c.expected;
        EXPECT_EQ(connections.Pattern(), beforeTheMoment) << c.addresses << " " << c.marks;
        idle.ShutDownSurplus(now + 2s);
        EXPECT_EQ(connections.Pattern(), c.expected) << c.addresses << " " << c.marks;
    }
}

TEST(IdleConnections, OneAccountsSessionHoldsAFewFromAnyAddress) {
    // Three idle connections per address and per account, room for six before the pressure
    // line; every connection comes from an address of its own.
    const auto now = IdleConnections::Clock::now();
    const struct {
        const char *sessions; // per connection in order: the account whose session it
                              // showed, "." for none
        const char *expected; // "x" where the connection was shut down after the moment
    } cases[] = {
        {"111", "..."},
        {"1111", "x..."},
        {"11111", "xx..."},
        {"11122", "....."},
        {"1111222", "x......"}, // pressure takes the account beyond its
                                // share, not a newcomer
        {"1111..2", "x......"},
        {"111....", "...x..."},
    };
    for (const auto &c : cases) {
        const int count = static_cast<int>(std::strlen(c.sessions));
        SocketPairs connections(count);
        IdleConnections idle({10s, 3, 6, 1s, 3});
        for (int i = 0; i < count; ++i) {
            idle.Opened(connections.Key(i), connections.Server(i), std::string(1, 'a' + i), now);
            if (c.sessions[i] != '.')
                idle.ShowedSession(connections.Key(i), c.sessions[i] - '0');
        }
        idle.ShutDownSurplus(now + 2s);
        EXPECT_EQ(connections.Pattern(), c.expected) << c.sessions;
    }
}

TEST(ServerMetrics, LabelsAreEscapedAndTheReasonsBounded) {
    ServerMetrics metrics;
    metrics.CountReply("/xadrez/logs.asp", 403, "a \"quoted\\ reason\nover two lines");
    for (std::size_t i = 0; i < ServerMetrics::MaximumReasons + 5; ++i)
        metrics.CountReply("/includes/env.asp", 409, "reason " + std::to_string(i));
    metrics.CountReply("/includes/env.asp", 409, "reason 0");
    metrics.CountClosedConnections("request too slow", 3);
    metrics.CountClosedConnections("server full", 0);
    const std::string text = metrics.Text({});
    for (const char *line : {
             "xadrez_requests_total{page=\"/xadrez/logs.asp\",status=\"403\"} 1\n",
             "xadrez_requests_total{page=\"/includes/env.asp\",status=\"409\"} 70\n",
             "xadrez_refused_requests_total{reason=\"a \\\"quoted\\\\ reason\\nover two lines\"} "
             "1\n",
             "xadrez_refused_requests_total{reason=\"reason 0\"} 2\n",
             "xadrez_refused_requests_total{reason=\"other\"} 6\n",
             "xadrez_closed_connections_total{reason=\"request too slow\"} 3\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("server full"), std::string::npos) << "nothing closed, nothing shown";
    EXPECT_EQ(text.find("reason 63"), std::string::npos);
}

TEST(ServerMetrics, LatenciesFallIntoTheirBuckets) {
    using namespace std::chrono_literals;
    ServerMetrics metrics;
    for (const auto latency : {3ms, 40ms, 40ms, 2000ms, 30000ms})
        metrics.CountReply("/includes/rec.asp", 200, "", latency);
    const std::string text = metrics.Text({});
    for (const char *line : {
             "# TYPE xadrez_request_seconds histogram\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"0.005\"} 1\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"0.025\"} 1\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"0.05\"} 3\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"2.5\"} 4\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"10\"} 4\n",
             "xadrez_request_seconds_bucket{page=\"/includes/rec.asp\",le=\"+Inf\"} 5\n",
             "xadrez_request_seconds_sum{page=\"/includes/rec.asp\"} 32.083000\n",
             "xadrez_request_seconds_count{page=\"/includes/rec.asp\"} 5\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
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

TEST(FrontEndLimits, EveryGameWithAHeldReadKeepsItsLinesInMemory) {
    // A held read woken by a stored line returns it from the relay cache; a game dropped from
    // the cache would be read from the database, behind the writes that wait for the disk.
    EXPECT_GE(RelayCache::MaximumGames, FrontEndLimits{}.WaitingReads());
}
