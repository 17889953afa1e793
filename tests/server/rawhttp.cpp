/*
 * Sends hand-built HTTP/1.0 requests over a new loopback TCP connection each time and splits the
 * reply. Post, PostRequest and Get build the bytes from RequestHead and the optional session line.
 * Send writes those bytes, reads until the server closes and fills a RawReply. HeaderValue later
 * searches the header text Send stored.
 */
#include "rawhttp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// No blank line ends the head: callers add the session line, any Content-Length and the final
// "\r\n".
std::string RequestHead(const std::string &method, const std::string &target) {
    return method + " " + target +
           " HTTP/1.0\r\nHost: 127.0.0.1\r\n"
           "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n"
           "Content-type: application/x-www-form-urlencoded\r\n";
}

/// Closes the socket when the request ends, however it ends.
class SocketGuard {
public:
    // Holds -1 when socket() failed; the destructor then closes nothing.
    explicit SocketGuard(int socket) : m_socket(socket) {}
    ~SocketGuard() {
        if (m_socket >= 0)
            close(m_socket);
    }
    // Not copyable, so each descriptor is closed once.
    SocketGuard(const SocketGuard &) = delete;
    SocketGuard &operator=(const SocketGuard &) = delete;
    int Get() const { return m_socket; }

private:
    int m_socket;
};

} // namespace

std::string RawReply::HeaderValue(const std::string &name) const {
    // Starting the key with "\r\n" skips the status line and keeps "Length" from matching inside
    // "Content-Length". The match is case-sensitive and needs exactly one space after the colon.
    const std::string key = "\r\n" + name + ": ";
    const std::size_t at = header.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size();
    // On the last header line find returns npos, and substr takes the rest of the text.
    return header.substr(start, header.find("\r\n", start) - start);
}

std::string RawHttp::SessionLine() const {
    return session.empty() ? std::string() : "X-Zidodi-Sessao: " + session + "\r\n";
}

RawReply RawHttp::Post(const std::string &target, const std::string &body) const {
    return Send(PostRequest(target, body));
}

std::string RawHttp::PostRequest(const std::string &target, const std::string &body) const {
    return RequestHead("POST", target) + SessionLine() +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

RawReply RawHttp::Get(const std::string &target) const {
    return Send(RequestHead("GET", target) + SessionLine() + "\r\n");
}

RawReply RawHttp::Send(const std::string &request) const {
    RawReply reply;
    const SocketGuard socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // Binding before connect fixes the client's address. A source that does not parse or cannot be
    // bound is reported before any connection is made.
    if (socket.Get() >= 0 && !sourceAddress.empty() &&
        (inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr) != 1 ||
         bind(socket.Get(), reinterpret_cast<sockaddr *>(&source), sizeof source) != 0)) {
        reply.error = "cannot connect from " + sourceAddress;
        return reply;
    }
    if (socket.Get() < 0 ||
        connect(socket.Get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        reply.error = std::string("connect: ") + std::strerror(errno);
        return reply;
    }
    std::size_t sent = 0;
    // send may write only part of the request, so it loops on the remainder.
    while (sent < request.size()) {
        const ssize_t n =
            ::send(socket.Get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            // The server may refuse a request before reading all of it; its reply still counts.
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string received;
    char buffer[65536];
    for (;;) {
        pollfd waiting{socket.Get(), POLLIN, 0};
        // The timeout applies to each wait for data, not to the whole reply.
        if (poll(&waiting, 1, timeoutMilliseconds) <= 0) {
            reply.error = "timed out";
            return reply;
        }
        const ssize_t n = recv(socket.Get(), buffer, sizeof buffer, 0);
        // A reset after some bytes have arrived is taken as the end of the reply.
        if (n < 0 && errno == ECONNRESET && !received.empty())
            break;
        if (n < 0) {
            reply.error = std::string("recv: ") + std::strerror(errno);
            return reply;
        }
        if (n == 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = received.find("\r\n\r\n");
    if (received.compare(0, 5, "HTTP/") != 0 || end == std::string::npos) {
        reply.error = "no HTTP reply";
        return reply;
    }
    reply.header = received.substr(0, end);
    reply.body = received.substr(end + 4);
    // Reads the number after the first space: "HTTP/1.0 409 Conflict" gives 409.
    reply.status = std::atoi(received.c_str() + received.find(' ') + 1);
    reply.ok = true;
    return reply;
}
