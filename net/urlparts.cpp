/*
 * Splits URLs into TUrlParts and derives from them what an HTTP request needs: the port to connect
 * to, the request target and the next URL after a redirect. SplitUrl cuts parts off a working copy
 * in a fixed order: fragment, scheme, net location, query, parameters, file. Each cut therefore
 * sees only the text the earlier cuts left. ConnectionPort falls back on kSchemePorts, and
 * RedirectUrl rebuilds the origin from the current parts.
 */
#include "urlparts.h"

#include <QRegularExpression>

namespace {

struct SchemeEntry {
    const char *scheme;
    int port;
};

// "nntp" and "news" share port 119; the lookup takes the first name that matches.
constexpr SchemeEntry kSchemePorts[] = {
    {"ftp", 21},   {"telnet", 23}, {"smtp", 25},  {"whois", 43},  {"whois++", 63}, {"gopher", 70},
    {"http", 80},  {"pop3", 110},  {"nntp", 119}, {"news", 119},  {"imap2", 143},  {"irc", 194},
    {"wais", 210}, {"imap3", 220}, {"ldap", 389}, {"https", 443},
};

// Removes and returns the text from the first `mark` on, mark included.
QString CutFrom(QString &rest, QChar mark) {
    // When the mark is absent, the result is empty and rest is left as it was. For example, rest
    // "a?b#c" with '#' returns "#c" and leaves "a?b".
    const qsizetype at = rest.indexOf(mark);
    if (at < 0)
        return {};
    const QString cut = rest.mid(at);
    rest.truncate(at);
    return cut;
}

void SplitNetLocation(const QString &location, TUrlParts &parts) {
    QString hostPort = location;
    // The last '@' ends the user info, so an '@' in the password stays there; the first ':' ends
    // the user name. For example, "u:p@x@h:8080" gives user "u", password "p@x", host "h" and port
    // "8080".
    const qsizetype at = location.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = location.left(at);
        hostPort = location.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        parts.user = colon < 0 ? userInfo : userInfo.left(colon);
        parts.password = colon < 0 ? QString() : userInfo.mid(colon + 1);
    }
    // An IPv6 address is written in brackets, its own colons inside them.
    const qsizetype close =
        hostPort.startsWith(QLatin1Char('[')) ? hostPort.indexOf(QLatin1Char(']')) : -1;
    // The port's colon is searched from the closing bracket on, which skips an IPv6 address's own
    // colons. For example, in "[::1]:8080" close is 4 and colon is 5, giving host "::1" and port
    // "8080".
    const qsizetype colon = hostPort.indexOf(QLatin1Char(':'), close < 0 ? 0 : close);
    parts.host = colon < 0 ? hostPort : hostPort.left(colon);
    parts.port = colon < 0 ? QString() : hostPort.mid(colon + 1);
    // If '[' has no ']', close is -1 and the host keeps its bracket.
    if (close > 0)
        parts.host = parts.host.mid(1, close - 1);
}

QString Origin(const TUrlParts &parts) {
    const QString host = parts.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + parts.host + QLatin1Char(']')
                             : parts.host;
    const QString port = parts.port.isEmpty() ? QString() : QLatin1Char(':') + parts.port;
    return parts.scheme + QStringLiteral("://") + host + port;
}

} // namespace

TUrlParts SplitUrl(const QString &url) {
    TUrlParts parts;
    QString rest = url;
    // The fragment is cut first, so a '?', ';' or '/' inside it is never taken for another part.
    parts.fragment = CutFrom(rest, QLatin1Char('#'));

    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z+\\-.]+):/"));
    const QRegularExpressionMatch match = scheme.match(rest);
    if (match.hasMatch()) {
        parts.scheme = match.captured(1);
        rest = rest.mid(parts.scheme.size() + 1);
    }

    if (rest.startsWith(QStringLiteral("//"))) {
        qsizetype end = 2;
        while (end < rest.size() && rest[end] != QLatin1Char('/') && rest[end] != QLatin1Char('?'))
            ++end;
        SplitNetLocation(rest.mid(2, end - 2), parts);
        rest = rest.mid(end);
    }

    // The query is cut before the parameters, so a ';' inside the query stays in the query.
    parts.query = CutFrom(rest, QLatin1Char('?'));
    parts.parameters = CutFrom(rest, QLatin1Char(';'));
    // A '.' anywhere in the rest, even in a folder name, causes the split at the last '/'.
    // "/a/b.html" gives file "b.html" and path "/a/". "x.txt" has no '/', so slash is -1: the file
    // becomes "x.txt" and the path becomes "/".
    if (rest.contains(QLatin1Char('.'))) {
        const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
        parts.file = rest.mid(slash + 1);
        rest.truncate(slash + 1);
    }
    parts.path = rest.isEmpty() ? QStringLiteral("/") : rest;
    return parts;
}

int SchemePort(const QString &scheme) {
    for (const SchemeEntry &entry : kSchemePorts)
        if (scheme.compare(QLatin1String(entry.scheme), Qt::CaseInsensitive) == 0)
            return entry.port;
    return 80;
}

int ConnectionPort(const TUrlParts &parts) {
    // At most five digits keeps toInt within int. The range check then rejects values such as "0"
    // and "99999", and any non-digit, as in "80a", falls back to the scheme's port.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (digits.match(parts.port).hasMatch()) {
        const int port = parts.port.toInt();
        if (port >= 1 && port <= 65535)
            return port;
    }
    return SchemePort(parts.scheme);
}

QString RequestTarget(const TUrlParts &parts) {
    // Blanks are the only characters replaced; everything else is sent as written, fragment
    // included.
    QString target = parts.path + parts.file + parts.parameters + parts.query + parts.fragment;
    return target.replace(QLatin1Char(' '), QLatin1Char('+'));
}

QString RedirectUrl(const TUrlParts &current, const QString &location) {
    // Any "//" anywhere in the location counts as a complete URL.
    if (location.contains(QStringLiteral("//")))
        return location;
    if (location.startsWith(QLatin1Char('/')))
        return Origin(current) + location;
    // The folder is the path up to and including its last '/'. With path "/a/b/" and location
    // "c.html", the result is origin + "/a/b/c.html". The file was split off into its own part, so
    // it plays no role here.
    const QString folder = current.path.left(current.path.lastIndexOf(QLatin1Char('/')) + 1);
    return Origin(current) + (folder.isEmpty() ? QStringLiteral("/") : folder) + location;
}
