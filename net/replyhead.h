#pragma once

#include <QByteArray>
#include <QString>

/// The values of a reply's header lines that the HTTP client acts on.
struct TReplyHeaderValues {
    QString location;          ///< where a redirect leads
    QString setCookie;         ///< the cookie's name=value, without its attributes
    qint64 contentLength = -1; ///< -1 when not given
};

/// The status code of a status line: its second blank-separated word, 0 when not a number.
int ReplyStatusCode(const QByteArray &statusLine);

/// Whether a header line is the empty line that ends the header (CR LF, LF, or nothing left).
bool IsHeaderEnd(const QByteArray &line);

/// Reads "Set-Cookie:", "Location:" and "Content-Length:" lines (names in any case) into
/// `values`; other lines leave them as they are.
void ReadReplyHeaderLine(const QByteArray &line, TReplyHeaderValues &values);
