#include "httpclient.h"

#include "replytext.h"
#include "requesthead.h"

#include <QPointer>

namespace {

// Closes the connection when a request ends, by return or by exception, unless an event
// handler destroyed the client meanwhile.
class CloseWhenDone {
public:
    explicit CloseWhenDone(TSocketBase &socket) : m_socket(&socket) {}
    ~CloseWhenDone() {
        if (m_socket)
            m_socket->Disconnect();
    }
    CloseWhenDone(const CloseWhenDone &) = delete;
    CloseWhenDone &operator=(const CloseWhenDone &) = delete;

private:
    QPointer<TSocketBase> m_socket;
};

bool IsRedirect(int status) {
    return status >= 300 && status <= 399;
}

} // namespace

THttpClient::THttpClient(QObject *owner) : TSocketBase(owner) {}

void THttpClient::Post(const QString &url, const QString &data) {
    Request(THttpRequestKind::Post, url, data.toUtf8());
}

void THttpClient::Get(const QString &url) {
    Request(THttpRequestKind::Get, url, {});
}

QString THttpClient::Body() const {
    return DecodeReplyText(m_body);
}

void THttpClient::Request(THttpRequestKind kind, const QString &url, const QByteArray &data) {
    RefuseOverlap();
    QString next = url;
    for (int redirects = 0;; ++redirects) {
        SendOnce(kind, next, data);
        const int status = m_status;
        if (status <= 298) {
            Status(QStringLiteral("Transaction Completed"), 1);
            if (OnSuccess)
                OnSuccess(*this, kind);
        } else if (status >= 400) {
            if (status == 401 && OnAuthenticationNeeded)
                OnAuthenticationNeeded(*this);
            if (OnFailure)
                OnFailure(*this, kind);
        }
        // A redirect without a place to go, or one too many, ends the request with its reply.
        if (!IsRedirect(status) || m_replyValues.location.isEmpty() || redirects >= kMaxRedirects)
            return;
        if (!m_replyValues.setCookie.isEmpty())
            HeaderInfo.Cookie = m_replyValues.setCookie;
        if (OnRedirect && !OnRedirect(*this))
            return;
        next = RedirectUrl(m_parts, m_replyValues.location);
        kind = THttpRequestKind::Get; // the post data is not sent again
    }
}

void THttpClient::SendOnce(THttpRequestKind kind, const QString &url, const QByteArray &data) {
    const bool post = kind == THttpRequestKind::Post;
    m_parts = SplitUrl(url);
    SetHost(m_parts.host);
    SetPort(ConnectionPort(m_parts));

    TRequestHeadInput head;
    head.method = post ? QStringLiteral("POST") : QStringLiteral("GET");
    head.url = url;
    head.parts = m_parts;
    head.viaProxy = !Proxy().isEmpty();
    head.info = HeaderInfo;
    head.postLength = post ? data.size() : -1;
    if (OnAboutToSend)
        OnAboutToSend(*this);

    Connect();
    CloseWhenDone closer(*this);
    Write(BuildRequestHead(head));
    Write("\r\n");
    // A server may answer and close before taking the data; its answer is still read.
    if (post && !data.isEmpty() && IsConnected())
        Write(data);
    if (OnPacketSent)
        OnPacketSent(*this);
    ReadReply();
}

void THttpClient::ReadReply() {
    // A server that closes without a reply (restarting, or a proxy that failed) will never
    // send one: the exchange has failed now, not at the time-out.
    if (!WaitForBytesOrClose(3))
        throw ESocketError(QString::fromLatin1(ClosedWithoutReplyText));
    m_status = 0;
    m_replyValues = {};
    m_header.clear();
    if (Input().Peek(3) == "HTT") {
        TReplyHead head = ReadReplyHead([this] { return ReadLn(); });
        m_status = head.status;
        m_replyValues = head.values;
        m_header = std::move(head.header);
    }
    // Content-Length does not end the read: the body is whatever arrives until the close.
    m_body.clear();
    CaptureInto(m_body, [this] {
        if (OnPacketRecvd)
            OnPacketRecvd(*this);
    });
}
