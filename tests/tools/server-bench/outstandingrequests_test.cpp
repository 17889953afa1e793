// The benchmark's client of many held reads: it must see a reply as whole exactly when it
// is, or the delivery times it reports are wrong, and it must keep every client going.

#include "outstandingrequests.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string Header = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";

} // namespace

TEST(WholeReply, ByItsLengthOrByTheServerClosing) {
    struct Case {
        std::string received;
        bool closed;
        bool whole;
        bool ok;
        int status;
        std::string body;
    } cases[] = {
        {"", false, false, false, 0, ""},
        {"", true, true, false, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", false, false, false, 0, ""},
        {Header + "abc", false, false, false, 0, ""},
        {Header + "abc", true, true, false, 0, ""},
        {Header + "abcde", false, true, true, 200, "abcde"},
        {Header + "abcdefg", false, true, true, 200, "abcde"},
        {"HTTP/1.1 429 Too Many Requests\r\nContent-Length: 2\r\n\r\nno", false, true, true, 429,
         "no"},
        // Without a length only the server's closing ends the body.
        {"HTTP/1.0 200 OK\r\n\r\nxyz", false, false, false, 0, ""},
        {"HTTP/1.0 200 OK\r\n\r\nxyz", true, true, true, 200, "xyz"},
        {"SSH-2.0\r\n\r\n", false, true, false, 0, ""},
    };
    for (const Case &c : cases) {
        const auto reply = WholeReply(c.received, c.closed);
        SCOPED_TRACE(c.received + (c.closed ? " (closed)" : ""));
        ASSERT_EQ(reply.has_value(), c.whole);
        if (!reply)
            continue;
        EXPECT_EQ(reply->ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(reply->status, c.status);
            EXPECT_EQ(reply->body, c.body);
        }
    }
}

TEST(OutstandingRequests, EachClientAsksAgainWhenItsReplyIsWholeAndAfterAFailure) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 16), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr *>(&address), &length), 0);

    // The server answers one request at a time and keeps every connection open, so a reply
    // is whole only by its length. The first request is refused.
    std::vector<std::string> served;
    std::vector<int> kept;
    std::thread server([&] {
        for (int connection; (connection = accept(listening, nullptr, nullptr)) >= 0;) {
            std::string request;
            char buffer[256];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            // A client that left at the end of the test.
            if (request.find("\r\n\r\n") == std::string::npos) {
                close(connection);
                continue;
            }
            served.push_back(request.substr(0, request.find("\r\n")));
            // The body is the request's target.
            const std::string target = served.back().substr(4, served.back().rfind(' ') - 4);
            const std::string reply =
                served.size() == 1
                    ? "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"
                    : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(target.size()) +
                          "\r\n\r\n" + target;
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            kept.push_back(connection);
        }
    });

    constexpr std::size_t Clients = 3;
    std::map<std::size_t, int> asked;
    std::map<std::size_t, std::vector<std::string>> answers;
    std::map<std::size_t, int> taken;
    std::atomic<bool> stop = false;
    int started = 0;
    OutstandingRequests requests(
        ntohs(address.sin_port), Clients,
        [&](std::size_t client) {
            return "GET /" + std::to_string(client) + "-" + std::to_string(asked[client]++) +
                   "/ HTTP/1.0\r\n\r\n";
        },
        [&](std::size_t client, const RawReply &reply, OutstandingRequests::Clock::time_point) {
            answers[client].push_back(reply.ok ? std::to_string(reply.status) + " " + reply.body
                                               : reply.error);
            if (reply.ok && reply.status == 200)
                ++taken[client];
            stop = taken.size() == Clients &&
                   std::all_of(taken.begin(), taken.end(), [](auto &t) { return t.second >= 2; });
        });
    requests.Run(stop, [&] { ++started; });
    // Wakes the server from its accept.
    shutdown(listening, SHUT_RDWR);
    server.join();
    for (const int connection : kept)
        close(connection);
    close(listening);

    EXPECT_EQ(started, 1);
    EXPECT_EQ(requests.Failures(), 1);
    long long replies = 0;
    // Each client's replies answer its requests in order; the refused one asked again with
    // its next request.
    for (std::size_t client = 0; client < Clients; ++client) {
        const std::string c = std::to_string(client);
        const bool refused = served.front() == "GET /" + c + "-0/ HTTP/1.0";
        std::vector<std::string> expected;
        if (refused)
            expected.push_back("503 ");
        for (int n = refused ? 1 : 0; n < asked[client] - 1; ++n)
            expected.push_back("200 /" + c + "-" + std::to_string(n) + "/");
        EXPECT_EQ(answers[client], expected) << "client " << client;
        replies += taken[client];
    }
    EXPECT_EQ(requests.Replies(), replies);
}
