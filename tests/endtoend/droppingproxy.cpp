#include "droppingproxy.h"

#include <QTcpSocket>

DroppingProxy::DroppingProxy(int serverPort) : m_serverPort(serverPort) {
    m_listener.listen(QHostAddress::LocalHost, 0);
    connect(&m_listener, &QTcpServer::newConnection, this, &DroppingProxy::Accept);
}

QString DroppingProxy::Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort());
}

void DroppingProxy::Accept() {
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        auto *server = new QTcpSocket(client);
        auto request = std::make_shared<QByteArray>();
        auto reply = std::make_shared<QByteArray>();
        server->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_serverPort));
        connect(client, &QTcpSocket::readyRead, client, [client, server, request] {
            const QByteArray bytes = client->readAll();
            *request += bytes;
            server->write(bytes);
        });
        connect(server, &QTcpSocket::readyRead, server,
                [server, reply] { *reply += server->readAll(); });
        // The server closes after its reply (HTTP/1.0): then the reply goes on, or is lost.
        connect(server, &QTcpSocket::disconnected, client, [this, client, server, request, reply] {
            *reply += server->readAll();
            // The connection breaks before the reply's last byte: the client sees a reply
            // shorter than its length. (One cut before any byte would leave the client
            // waiting for its time-out instead.)
            const bool lost = DropReply && DropReply(*request);
            if (lost)
                ++m_dropped;
            client->write(lost ? reply->chopped(1) : *reply);
            // Closed once the reply is out; then the socket goes (below).
            client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}
