/*
 * Drives many HTTP requests from one thread: Run queues every client to open, opens at most
 * OpeningAtOnce connections at a time and waits on one epoll set. Each connection is watched for
 * writing until it is connected and its request is sent, then for reading until WholeReply finds a
 * complete reply. Finish closes the socket and hands the reply to the Answered callback. It then
 * reopens the client for its next request, queues it, or schedules a retry after RetryPause when
 * the request failed. m_opening counts connections between Open and their first epoll event, and
 * that count limits the burst.
 */
#include "outstandingrequests.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A reply with ok left false carries only the reason, which Finish counts as a failure.
RawReply Failed(std::string why) {
    RawReply reply;
    reply.error = std::move(why);
    return reply;
}

} // namespace

std::optional<RawReply> WholeReply(const std::string &received, bool closed) {
    const std::size_t end = received.find("\r\n\r\n");
    // Without the blank line ending the header, more may come; once the peer has closed, nothing
    // will.
    if (end == std::string::npos)
        return closed ? std::optional(Failed("no HTTP reply")) : std::nullopt;
    if (received.compare(0, 5, "HTTP/") != 0)
        return Failed("no HTTP reply");
    RawReply reply;
    reply.header = received.substr(0, end);
    const std::string length = reply.HeaderValue("Content-Length");
    const std::size_t bodyStart = end + 4;
    if (!length.empty()) {
        const auto expected = static_cast<std::size_t>(std::strtoull(length.c_str(), nullptr, 10));
        // Too few body bytes means wait, or fail if closed; bytes beyond Content-Length are
        // dropped by the substr below.
        if (received.size() - bodyStart < expected)
            return closed ? std::optional(Failed("reply cut short")) : std::nullopt;
        reply.body = received.substr(bodyStart, expected);
    } else if (!closed) {
        // Without Content-Length the body ends only when the server closes the connection.
        return std::nullopt;
    } else {
        reply.body = received.substr(bodyStart);
    }
    // The status is the number after the first space: "HTTP/1.1 404 Not Found" gives 404.
    reply.status = std::atoi(received.c_str() + received.find(' ') + 1);
    reply.ok = true;
    return reply;
}

OutstandingRequests::OutstandingRequests(int port, std::size_t clients, NextRequest next,
                                         Answered answered)
    : m_port(port), m_next(std::move(next)), m_answered(std::move(answered)),
      m_connections(clients) {}

void OutstandingRequests::Run(const std::atomic<bool> &stop, const std::function<void()> &started) {
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    for (std::size_t client = 0; client < m_connections.size(); ++client)
        m_waitingToOpen.push_back(client);
    bool announced = false;
    std::vector<epoll_event> events(1024);
    while (!stop) {
        const auto now = Clock::now();
        // The retries that are due join the clients waiting to open, in the order they failed.
        const auto due = std::partition(m_retries.begin(), m_retries.end(),
                                        [now](const auto &retry) { return retry.first > now; });
        for (auto retry = due; retry != m_retries.end(); ++retry)
            m_waitingToOpen.push_back(retry->second);
        m_retries.erase(due, m_retries.end());
        // Clients beyond the burst limit stay queued until Serve or Finish lowers m_opening.
        while (m_opening < OpeningAtOnce && !m_waitingToOpen.empty()) {
            const std::size_t client = m_waitingToOpen.front();
            m_waitingToOpen.pop_front();
            OpenOrFail(client);
        }
        // Finish sets begun for failed clients too, so a client that cannot connect does not hold
        // back `started`.
        if (!announced && std::all_of(m_connections.begin(), m_connections.end(),
                                      [](const Connection &c) { return c.begun; })) {
            announced = true;
            started();
        }
        // Woken often enough to see `stop` and the retries in good time.
        int timeout = 100;
        // A retry due in 30.2 ms shortens the wait to 31 ms; one already overdue gives a negative
        // value, clamped to 0 below.
        for (const auto &retry : m_retries)
            timeout = std::min<int>(timeout,
                                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                         retry.first - Clock::now())
                                                         .count()));
        const int ready = epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()),
                                     std::max(timeout, 0));
        for (int i = 0; i < ready; ++i)
            Serve(static_cast<std::size_t>(events[static_cast<std::size_t>(i)].data.u64),
                  events[static_cast<std::size_t>(i)].events);
    }
    for (Connection &connection : m_connections)
        if (connection.socket >= 0)
            close(connection.socket);
    close(m_epoll);
}

bool OutstandingRequests::Open(std::size_t client) {
    Connection &connection = m_connections[client];
    // On any failure below, the socket stays in the connection and Finish closes it.
    connection.socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection.socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect normally returns EINPROGRESS; its completion is reported as EPOLLOUT.
    if (connect(connection.socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS)
        return false;
    connection.connected = false;
    // The request is built afresh for each connection, so it reflects the client's state now.
    connection.request = m_next(client);
    connection.sent = 0;
    connection.received.clear();
    epoll_event watch{};
    watch.events = EPOLLOUT;
    watch.data.u64 = client;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, connection.socket, &watch) != 0)
        return false;
    // Lowered again by the connection's first epoll event in Serve.
    ++m_opening;
    return true;
}

void OutstandingRequests::OpenOrFail(std::size_t client) {
    if (!Open(client))
        Finish(client, Failed(std::string("connect: ") + std::strerror(errno)));
}

void OutstandingRequests::Serve(std::size_t client, unsigned events) {
    Connection &connection = m_connections[client];
    if (!connection.connected) {
        // The first event on a new connection, writable or error, ends its connect, whatever it
        // reports.
        --m_opening;
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(connection.socket, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0)
            return Finish(client, Failed(std::string("connect: ") + std::strerror(error)));
        connection.connected = true;
    }
    if (connection.sent < connection.request.size()) {
        const ssize_t sent = send(connection.socket, connection.request.data() + connection.sent,
                                  connection.request.size() - connection.sent, MSG_NOSIGNAL);
        // The epoll set is level-triggered, so a socket still writable is reported again and the
        // rest of the request goes out then.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The server may refuse a request before reading all of it; its reply still counts.
        connection.sent =
            sent < 0 ? connection.request.size() : connection.sent + static_cast<std::size_t>(sent);
        if (connection.sent < connection.request.size())
            return;
        connection.begun = true;
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.u64 = client;
        // Watching only for input stops the steady writable events that would otherwise wake the
        // loop.
        epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection.socket, &watch);
        return;
    }
    if (!(events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
        return;
    char buffer[16384];
    // Reads until the socket is empty or a reply is whole; a recv of 0 or an error counts as
    // closed, so WholeReply then either takes a reply without Content-Length or fails.
    for (;;) {
        const ssize_t n = recv(connection.socket, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // A reset after a whole reply is the server closing early; the reply stands.
        const bool closed = n <= 0;
        if (n > 0)
            connection.received.append(buffer, static_cast<std::size_t>(n));
        if (std::optional<RawReply> reply = WholeReply(connection.received, closed))
            return Finish(client, std::move(*reply));
    }
}

void OutstandingRequests::Finish(std::size_t client, RawReply reply) {
    const auto at = Clock::now();
    Connection &connection = m_connections[client];
    if (connection.socket >= 0)
        close(connection.socket);
    connection.socket = -1;
    connection.begun = true;
    // A non-200 status is retried just like a failed connect.
    const bool failed = !reply.ok || reply.status != 200;
    // Every reply reaches the callback, failed ones included, stamped with the time taken before
    // closing.
    m_answered(client, reply, at);
    ++(failed ? m_failures : m_replies);
    if (failed) {
        m_retries.emplace_back(at + RetryPause, client);
        return;
    }
    // A successful client asks again at once when the burst limit allows, else joins the back of
    // the queue.
    if (m_opening < OpeningAtOnce)
        OpenOrFail(client);
    else
        m_waitingToOpen.push_back(client);
}
