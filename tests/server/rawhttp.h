#pragma once

#include <string>

/// A reply read by RawHttp.
struct RawReply {
    /// True when a whole reply arrived and the server closed the connection.
    bool ok = false;
    /// The status code of the reply's first line.
    int status = 0;
    /// The status line and header lines.
    std::string header;
    /// Everything after the empty line.
    std::string body;
    /// Why no reply was read.
    std::string error;

    /// The value of a header line, or an empty text.
    std::string HeaderValue(const std::string &name) const;
};

/// Talks to a server on the loopback address the way the game programs do: HTTP/1.0, one
/// new connection per request, the form body sent exactly as given ("&" and "=" inside
/// values unescaped), the reply read until the server closes.
class RawHttp {
public:
    explicit RawHttp(int port) : m_port(port) {}

    /// A form post with the programs' header lines.
    RawReply Post(const std::string &target, const std::string &body) const;
    /// The bytes Post sends, for a client that writes them on a socket of its own.
    std::string PostRequest(const std::string &target, const std::string &body) const;
    /// A GET with the programs' header lines.
    RawReply Get(const std::string &target) const;
    /// Sends the bytes as they are and reads the reply.
    RawReply Send(const std::string &request) const;

    /// Longest wait for the reply, in milliseconds.
    int timeoutMilliseconds = 20000;
    /// The loopback address the client connects from, such as "127.0.0.2", so that a test
    /// can play two clients on one machine; empty lets the system choose.
    std::string sourceAddress;
    /// The session token sent in "X-Zidodi-Sessao" with Post and Get; empty sends none.
    std::string session;

private:
    /// The header line that carries the session, or nothing.
    std::string SessionLine() const;

    int m_port;
};
