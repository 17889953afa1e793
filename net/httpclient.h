#pragma once

#include "headerinfo.h"
#include "replyhead.h"
#include "socketbase.h"
#include "urlparts.h"

#include <QByteArray>
#include <QString>

/// The kind of request an outcome event reports.
enum class THttpRequestKind { Get, Post };

/// A small HTTP/1.0 client: one request at a time, each on a connection of its own that the
/// server closes after the reply. `Post` and `Get` block while keeping the event loop running
/// and leave the reply in `Body`; every failure is thrown as `ESocketError`. A reply with an
/// error status is not a failure: the server's page is in `Body`.
class THttpClient : public TSocketBase {
    Q_OBJECT
public:
    /// A client holding `Body` "Default.htm" and `Header` "Head.txt" until a reply arrives.
    explicit THttpClient(QObject *owner = nullptr);

    /// The failure of a request whose connection the server closed before the first bytes of
    /// a reply (fewer than the three that start a status line).
    static constexpr const char *ClosedWithoutReplyText = "Connection closed without a reply";

    /// Sends a form post. `data` goes out exactly as given (UTF-8), without any escaping.
    void Post(const QString &url, const QString &data);
    /// Sends a GET.
    void Get(const QString &url);

    /// The last reply's body as text. A request that fails before its body leaves it as it
    /// was; one cut off during the body leaves the part received.
    QString Body() const;
    /// The last reply's body as received.
    QByteArray BodyBytes() const { return m_body; }
    /// The last reply's status line and header lines as received; empty for a reply that
    /// does not begin with "HTT".
    QString Header() const { return QString::fromLatin1(m_header); }
    /// The last reply's status code (0 when it gave none).
    int StatusCode() const { return m_status; }
    /// Location, Set-Cookie and Content-Length of the last reply.
    const TReplyHeaderValues &ReplyValues() const { return m_replyValues; }
    /// The last URL asked for, split.
    const TUrlParts &UrlParts() const { return m_parts; }

    /// Values written into the header lines of every request.
    THeaderInfo HeaderInfo;

    /// Events, all optional, with the client first.
    std::function<void(THttpClient &)> OnAboutToSend;
    std::function<void(THttpClient &)> OnPacketSent;
    std::function<void(THttpClient &)> OnPacketRecvd;
    /// A status up to 298.
    std::function<void(THttpClient &, THttpRequestKind)> OnSuccess;
    /// A status of 400 or more.
    std::function<void(THttpClient &, THttpRequestKind)> OnFailure;
    /// Before a redirect is followed; returning false keeps the redirect's reply instead.
    std::function<bool(THttpClient &)> OnRedirect;
    /// A status 401.
    std::function<void(THttpClient &)> OnAuthenticationNeeded;

    /// Redirects followed for one request at most; the reply after that is kept as it is.
    static constexpr int kMaxRedirects = 10;

private:
    void Request(THttpRequestKind kind, const QString &url, const QByteArray &data);
    void SendOnce(THttpRequestKind kind, const QString &url, const QByteArray &data);
    void ReadReply();

    QByteArray m_body = "Default.htm";
    QByteArray m_header = "Head.txt";
    int m_status = 0;
    TReplyHeaderValues m_replyValues;
    TUrlParts m_parts;
};
