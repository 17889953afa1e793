/*
 * Parses an HTTP reply's head line by line. ReadReplyHead takes the status line and gets its code
 * from ReplyStatusCode. It then feeds each later line to ReadReplyHeaderLine until IsHeaderEnd
 * sees the empty line or the end of input. The raw lines build up in the head's text while the
 * values the client acts on are filled in as they appear.
 */
#include "replyhead.h"

#include "session.h"
#include "waitingread.h"

#include <QList>

int ReplyStatusCode(const QByteArray &statusLine) {
    // Runs of blanks give empty words, which are dropped, so "HTTP/1.0  200 OK" still yields 200;
    // a line of fewer than two words has no code.
    const QList<QByteArray> words = statusLine.trimmed().split(' ');
    QList<QByteArray> nonEmpty;
    for (const QByteArray &word : words)
        if (!word.isEmpty())
            nonEmpty.append(word);
    if (nonEmpty.size() < 2)
        return 0;
    bool ok = false;
    const int code = nonEmpty[1].toInt(&ok);
    return ok && code >= 0 ? code : 0;
}

bool IsHeaderEnd(const QByteArray &line) {
    return line.isEmpty() || line == "\r\n" || line == "\n";
}

void ReadReplyHeaderLine(const QByteArray &line, TReplyHeaderValues &values) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return;
    const QByteArray name = line.left(colon).trimmed().toUpper();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "SET-COOKIE") {
        // Only the name=value before the first ';' is kept: "id=7; path=/" gives "id=7".
        const qsizetype end = value.indexOf(';');
        values.setCookie = QString::fromLatin1(end < 0 ? value : value.left(end));
    } else if (name == "LOCATION") {
        values.location = QString::fromUtf8(value);
    } else if (name == QByteArray(Session::RefusalHeader).toUpper()) {
        values.refusal = QString::fromUtf8(value);
    } else if (name == QByteArray(WaitingRead::NewsHeader).toUpper()) {
        values.news = QString::fromUtf8(value);
    } else if (name == "CONTENT-LENGTH") {
        // Only leading digits count: "120abc" gives 120, while a value with no leading digit fails
        // toLongLong and gives -1.
        qsizetype digits = 0;
        while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9')
            ++digits;
        bool ok = false;
        const qint64 length = value.left(digits).toLongLong(&ok);
        values.contentLength = ok ? length : -1;
    }
}

TReplyHead ReadReplyHead(const std::function<QByteArray()> &readLine) {
    TReplyHead head;
    head.header = readLine();
    head.status = ReplyStatusCode(head.header);
    for (;;) {
        const QByteArray line = readLine();
        // An empty read from a closed server also ends the loop, so a cut-off head returns what
        // was read.
        if (IsHeaderEnd(line))
            return head;
        head.header += line;
        ReadReplyHeaderLine(line, head.values);
    }
}
