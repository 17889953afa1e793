#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

/// A scripted HTTP server on 127.0.0.1 and a free port, running in the test's own thread: it
/// only works while the client under test keeps the event loop running. Each complete request
/// (header and Content-Length bytes of data) is recorded and handed to the script, which
/// answers on the connection as it likes.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    /// Answers a request on its connection.
    using Script = std::function<void(QTcpSocket &connection, const QByteArray &request)>;

    explicit LoopbackServer(Script script);

    /// "http://127.0.0.1:PORT" followed by `path`.
    QString Url(const QString &path) const;
    /// The listening port.
    int Port() const { return m_server.serverPort(); }
    /// Every complete request received, in order.
    QList<QByteArray> requests;

    /// Writes the bytes and closes the connection.
    static void ReplyAndClose(QTcpSocket &connection, const QByteArray &bytes);

private:
    void Accept();

    QTcpServer m_server;
    Script m_script;
};

/// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

/// "HTTP/1.0 <status line>" with the given header lines, an empty line and the body.
QByteArray HttpReply(const QByteArray &status, const QByteArray &headers, const QByteArray &body);
