/*
 * Implements LoopbackServer. The constructor listens on a free loopback port, and Accept takes
 * each new connection and gathers its bytes. Once a whole request has arrived, it is recorded in
 * requests and passed to the script once; later bytes on that connection are read but ignored.
 * Completeness is judged with ReadReplyHeaderLine, so a request announcing Content-Length waits
 * for its data.
 */
#include "loopbackserver.h"

#include "replyhead.h"

#include <memory>

namespace {

// Whether `received` holds a whole request: its header and as many data bytes as it announces.
bool IsComplete(const QByteArray &received) {
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    TReplyHeaderValues values;
    for (const QByteArray &line : received.left(headerEnd).split('\n'))
        ReadReplyHeaderLine(line, values);
    // The data after the blank line must reach Content-Length, and a negative length counts as 0,
    // so a request without the header is complete at its blank line.
    return received.size() - (headerEnd + 4) >= qMax<qint64>(values.contentLength, 0);
}

} // namespace

LoopbackServer::LoopbackServer(Script script) : m_script(std::move(script)) {
    // Port 0 lets the system pick a free port.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::Accept);
}

QString LoopbackServer::Url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(Port()) + path;
}

void LoopbackServer::ReplyAndClose(QTcpSocket &connection, const QByteArray &bytes) {
    connection.write(bytes);
    connection.disconnectFromHost();
}

void LoopbackServer::Accept() {
    while (QTcpSocket *connection = m_server.nextPendingConnection()) {
        // Parented to the server, so each connection is deleted with it.
        connection->setParent(this);
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(connection, &QTcpSocket::readyRead, this, [=, this] {
            *received += connection->readAll();
            if (*answered || !IsComplete(*received))
                return;
            *answered = true;
            requests.append(*received);
            m_script(*connection, *received);
        });
    }
}

int ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    // After close nothing listens there, so connecting to the port is refused unless something
    // else takes it meanwhile.
    probe.close();
    return port;
}

QByteArray HttpReply(const QByteArray &status, const QByteArray &headers, const QByteArray &body) {
    return "HTTP/1.0 " + status + "\r\n" + headers + "\r\n" + body;
}
