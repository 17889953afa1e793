/*
 * Fetches a page from a server on the loopback address with a non-blocking HTTP/1.0 GET, under one
 * deadline shared by connecting, sending and reading. The reply counts only when the server closed
 * the connection in order and the reply has a status line and a header end; the status code and
 * body are then split out.
 */
#include "localpage.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

std::optional<LocalPage> FetchLocalPage(int port, const char *page,
                                        std::chrono::milliseconds timeout) {
    using namespace std::chrono;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0)
        return std::nullopt;
    const auto deadline = steady_clock::now() + timeout;
    // Each wait gets what is left of the shared deadline, and returns false once it has passed or
    // poll reports no ready event.
    auto waitFor = [&](short events) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd watched{handle, events, 0};
        return left > 0 && poll(&watched, 1, static_cast<int>(left)) == 1;
    };
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect usually returns EINPROGRESS; its completion is waited for as the
    // socket becoming writable.
    const bool connecting =
        connect(handle, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ||
        errno == EINPROGRESS;
    const std::string request = std::string("GET ") + page + " HTTP/1.0\r\n\r\n";
    std::string reply;
    bool whole = false;
    if (connecting && waitFor(POLLOUT) &&
        send(handle, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        // The server closes the connection after each reply.
        while (waitFor(POLLIN)) {
            const ssize_t got = recv(handle, buffer, sizeof buffer, 0);
            if (got <= 0) {
                // Only an orderly close marks the reply complete; a receive error or a deadline
                // passing leaves it incomplete.
                whole = got == 0;
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(handle);
    const std::size_t bodyStart = reply.find("\r\n\r\n");
    if (!whole || !reply.starts_with("HTTP/1.") || reply.size() < 12 ||
        bodyStart == std::string::npos)
        return std::nullopt;
    // The status code starts at offset 9, just after "HTTP/1.x ", and the size check of 12
    // guarantees its three digits are present.
    return LocalPage{std::atoi(reply.c_str() + 9), reply.substr(bodyStart + 4)};
}
