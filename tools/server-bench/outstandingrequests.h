#pragma once

#include "rawhttp.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Keeps one request outstanding for each of many clients of a server on the loopback
/// address, all from the calling thread: each request goes out on a new non-blocking
/// connection, one epoll set watches them all, and as soon as a reply is whole the client's
/// next request is sent. Ten thousand clients held this way cost one thread, so what is
/// measured is the server's delay rather than the scheduling of ten thousand client threads.
class OutstandingRequests {
public:
    using Clock = std::chrono::steady_clock;
    /// The bytes of a client's next request.
    using NextRequest = std::function<std::string(std::size_t client)>;
    /// A client's whole reply (`ok` false when the connection failed or the reply was not
    /// HTTP) and the moment its last byte was received.
    using Answered =
        std::function<void(std::size_t client, const RawReply &reply, Clock::time_point at)>;

    /// The pause before a client whose request failed asks again.
    static constexpr std::chrono::milliseconds RetryPause{100};
    /// Connections being opened at once: a wider burst would overflow the server's listening
    /// queue, and a dropped connection is only tried again a second later.
    static constexpr std::size_t OpeningAtOnce = 256;

    OutstandingRequests(int port, std::size_t clients, NextRequest next, Answered answered);

    /// Sends every client's first request, then keeps them going until `stop` is set.
    /// `started` is called once every client has sent its first request.
    void Run(const std::atomic<bool> &stop, const std::function<void()> &started);

    /// Replies received with status 200.
    long long Replies() const { return m_replies; }
    /// Requests that got no HTTP reply with status 200.
    long long Failures() const { return m_failures; }

private:
    /// One client's connection and the request on it.
    struct Connection {
        int socket = -1;
        bool connected = false;
        std::string request;
        std::size_t sent = 0;
        std::string received;
        /// Whether the client has sent a first request, or failed trying.
        bool begun = false;
    };

    /// Opens a connection for the client and registers it; false when it failed at once.
    bool Open(std::size_t client);
    /// Opens the client's connection, or fails its request (to be retried after a pause).
    void OpenOrFail(std::size_t client);
    /// Handles what epoll reported for a client's connection.
    void Serve(std::size_t client, unsigned events);
    /// Closes the client's connection and hands over its reply.
    void Finish(std::size_t client, RawReply reply);

    const int m_port;
    const NextRequest m_next;
    const Answered m_answered;
    std::vector<Connection> m_connections;
    int m_epoll = -1;
    std::size_t m_opening = 0;
    long long m_replies = 0;
    long long m_failures = 0;
    /// Clients waiting to open a connection: the first requests, retries when due.
    std::deque<std::size_t> m_waitingToOpen;
    std::vector<std::pair<Clock::time_point, std::size_t>> m_retries;
};

/// The reply in `received` when it is whole: its header is in and its body is as long as its
/// Content-Length says, or the server has closed (`closed`) a reply without one. Nothing
/// while more is to come.
std::optional<RawReply> WholeReply(const std::string &received, bool closed);
