#include "requesthead.h"

#include "session.h"

#include <QList>
#include <QPair>

namespace {

// A line break inside a value would end the header line early and let the rest pass as a
// header or a body of its own, so CR and LF never reach the request.
QString OneLine(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Header lines in the order they were first set; setting a name again (case ignored)
// replaces that line where it stands.
class HeaderLines {
public:
    void Set(const QString &name, const QString &value) {
        for (auto &line : m_lines)
            if (line.first.compare(name, Qt::CaseInsensitive) == 0) {
                line.second = OneLine(value);
                return;
            }
        m_lines.append({name, OneLine(value)});
    }
    QByteArray Text() const {
        QByteArray text;
        for (const auto &line : m_lines)
            text += (line.first + QStringLiteral(": ") + line.second).toUtf8() + "\r\n";
        return text;
    }

private:
    QList<QPair<QString, QString>> m_lines;
};

QString BasicCredentials(const QString &user, const QString &password) {
    return QStringLiteral("Basic ") +
           QString::fromLatin1((user + QLatin1Char(':') + password).toUtf8().toBase64());
}

} // namespace

QByteArray BuildRequestHead(const TRequestHeadInput &input) {
    QString target = OneLine(input.viaProxy ? input.url : RequestTarget(input.parts));
    target.replace(QLatin1Char(' '), QLatin1Char('+'));
    QByteArray head = (input.method + QLatin1Char(' ') + target).toUtf8() + " HTTP/1.0\r\n";

    HeaderLines lines;
    if (input.viaProxy) {
        lines.Set(QStringLiteral("Proxy-Connection"), QStringLiteral("Keep-Alive"));
        lines.Set(QStringLiteral("Host"), input.parts.host);
    }
    lines.Set(QStringLiteral("Host"), input.parts.host);
    head += lines.Text();
    // Two lines of the same name, so they are written as they are, not set by name.
    head += "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
            "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript\r\n";

    HeaderLines more;
    const THeaderInfo &info = input.info;
    if (!info.Cookie.isEmpty())
        more.Set(QStringLiteral("Cookie"), info.Cookie);
    if (!info.Referer.isEmpty())
        more.Set(QStringLiteral("Referer"), info.Referer);
    if (!info.UserId.isEmpty() || !info.Password.isEmpty())
        more.Set(QStringLiteral("Authorization"), BasicCredentials(info.UserId, info.Password));
    if (!info.ProxyUserId.isEmpty() || !info.ProxyPassword.isEmpty())
        more.Set(QStringLiteral("Proxy-Authorization"),
                 BasicCredentials(info.ProxyUserId, info.ProxyPassword));
    if (!info.Session.isEmpty())
        more.Set(QLatin1String(Session::Header), info.Session);
    more.Set(QStringLiteral("Content-type"), QStringLiteral("application/x-www-form-urlencoded"));
    if (input.postLength >= 0)
        more.Set(QStringLiteral("Content-Length"), QString::number(input.postLength));
    return head + more.Text();
}
