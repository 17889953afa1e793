#pragma once

#include <QTcpServer>
#include <functional>

/// A proxy on loopback in front of the game web server that loses replies: every request
/// reaches the server, but when `DropReply` says so for the request, the client's
/// connection breaks before the reply is whole, as a network that fails on the way back
/// would. It serves while this process handles its events.
class DroppingProxy : public QObject {
    Q_OBJECT
public:
    /// Listens on a free loopback port and forwards to `serverPort`.
    explicit DroppingProxy(int serverPort);

    /// The proxy's base URL, "http://127.0.0.1:PORT".
    QString Url() const;
    /// Decides, from the request's bytes, whether its reply is lost.
    std::function<bool(const QByteArray &request)> DropReply;
    /// How many replies were lost so far.
    int Dropped() const { return m_dropped; }

private:
    void Accept();

    QTcpServer m_listener;
    int m_serverPort;
    int m_dropped = 0;
};
