#include "heldpagepost.h"

#include "httpclient.h"
#include "replyhead.h"
#include "replytext.h"
#include "requesthead.h"
#include "urlparts.h"
#include "waitingread.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <memory>
#include <utility>

THeldPagePost::THeldPagePost(QObject *parent) : QObject(parent) {
    m_inactivity.setSingleShot(true);
    connect(&m_inactivity, &QTimer::timeout, this,
            [this] { Failed(QStringLiteral("Timed out waiting for response")); });
}

THeldPagePost::~THeldPagePost() {
    m_done = nullptr;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void THeldPagePost::Start(const QString &url, const QString &data, int timeOutMs, Done done) {
    Cut();
    const TUrlParts parts = SplitUrl(url);
    const QByteArray bytes = data.toUtf8();
    TRequestHeadInput head;
    head.method = QStringLiteral("POST");
    head.url = url;
    head.parts = parts;
    head.info.Session = PageSession();
    head.postLength = bytes.size();
    m_request = BuildRequestHead(head) + "\r\n" + bytes;
    m_received.clear();
    m_done = std::move(done);
    m_socket = new QTcpSocket(this);
    // As the blocking client: straight to the server, never through a proxy of the system's.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, [this] { m_socket->write(m_request); });
    connect(m_socket, &QTcpSocket::readyRead, this, &THeldPagePost::Received);
    connect(m_socket, &QTcpSocket::disconnected, this, &THeldPagePost::Closed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            Closed();
        else
            Failed(m_socket->errorString());
    });
    if (timeOutMs > 0) {
        m_inactivity.setInterval(timeOutMs);
        m_inactivity.start();
    }
    m_socket->connectToHost(parts.host, static_cast<quint16>(ConnectionPort(parts)));
}

void THeldPagePost::Cut() {
    if (m_socket)
        Failed(QString::fromLatin1(CutText));
}

void THeldPagePost::Received() {
    m_received += m_socket->readAll();
    // Each piece restarts the wait, as the blocking client's inactivity timer does.
    if (m_inactivity.interval() > 0 && m_inactivity.isActive())
        m_inactivity.start();
}

void THeldPagePost::Closed() {
    if (!m_socket)
        return;
    m_received += m_socket->readAll();
    Finish(ReplyOfReceived());
}

void THeldPagePost::Failed(const QString &error) {
    if (!m_socket)
        return;
    TPageReply reply = ReplyOfReceived();
    reply.ok = false;
    reply.error = error;
    Finish(std::move(reply));
}

void THeldPagePost::Finish(TPageReply reply) {
    m_inactivity.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    // Deleted from the event loop: this may run inside one of the socket's own signals.
    m_socket->deleteLater();
    m_socket = nullptr;
    if (const Done done = std::exchange(m_done, nullptr))
        done(reply);
}

TPageReply THeldPagePost::ReplyOfReceived() const {
    TPageReply reply;
    reply.body = QStringLiteral("Default.htm");
    // A server that closes before a status line will never send one.
    if (m_received.size() < 3) {
        reply.error = QString::fromLatin1(THttpClient::ClosedWithoutReplyText);
        return reply;
    }
    qsizetype at = 0;
    TReplyHeaderValues values;
    if (m_received.startsWith("HTT")) {
        const TReplyHead head = ReadReplyHead([this, &at] {
            const qsizetype end = m_received.indexOf('\n', at);
            const qsizetype next = end < 0 ? m_received.size() : end + 1;
            const QByteArray line = m_received.mid(at, next - at);
            at = next;
            return line;
        });
        reply.status = head.status;
        values = head.values;
    }
    const QByteArray body = m_received.mid(at);
    reply.body = DecodeReplyText(body);
    reply.refusal = values.refusal;
    reply.gameNews = values.news == QLatin1String(WaitingRead::GameNews);
    // A body shorter than the server said was cut on the way, as PostPage counts it.
    reply.ok = values.contentLength < 0 || body.size() >= values.contentLength;
    if (!reply.ok)
        reply.error = QStringLiteral("Reply cut short");
    return reply;
}

HeldPoster HeldPagePoster() {
    auto post = std::make_shared<THeldPagePost>();
    return [post](const QString &url, const QString &body, int timeOutMs,
                  std::function<void(const TPageReply &)> done) -> std::function<void()> {
        // A cut that comes after its post ended does nothing, even when a newer post is under
        // way by then.
        auto live = std::make_shared<bool>(true);
        post->Start(url, body, timeOutMs, [done = std::move(done), live](const TPageReply &r) {
            *live = false;
            done(r);
        });
        return [post, live] {
            if (*live)
                post->Cut();
        };
    };
}
