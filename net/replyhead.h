#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

/// The values of a reply's header lines that the HTTP client acts on.
struct TReplyHeaderValues {
    QString location;          ///< where a redirect leads
    QString setCookie;         ///< the cookie's name=value, without its attributes
    qint64 contentLength = -1; ///< -1 when not given
    QString refusal;           ///< why the server refused the request, when it said so
    QString news;              ///< what a held read's news header says has changed, if any
};

/// The status code of a status line: its second blank-separated word, 0 when not a number.
int ReplyStatusCode(const QByteArray &statusLine);

/// Whether a header line is the empty line that ends the header (CR LF, LF, or nothing left).
bool IsHeaderEnd(const QByteArray &line);

/// Reads "Set-Cookie:", "Location:", "Content-Length:", "X-Refusal:" and the waiting read's
/// news header (names in any case) into `values`; other lines leave them as they are.
void ReadReplyHeaderLine(const QByteArray &line, TReplyHeaderValues &values);

/// A reply's head as the client keeps it.
struct TReplyHead {
    int status = 0;            ///< the status line's code, 0 when it has none
    TReplyHeaderValues values; ///< the header values the client acts on
    QByteArray header;         ///< the status line and header lines, without the empty line
};

/// Reads a reply's head with `readLine`, which gives the next line with its end (or what is
/// left, possibly nothing, once the server has closed): the status line, then header lines
/// up to the empty line. Takes nothing after the empty line.
TReplyHead ReadReplyHead(const std::function<QByteArray()> &readLine);
