#pragma once

#include "headerinfo.h"
#include "urlparts.h"

#include <QByteArray>
#include <QString>

/// What shapes the header block of one request.
struct TRequestHeadInput {
    QString method;  ///< "GET" or "POST"
    QString url;     ///< the whole URL, the target when a proxy is used
    TUrlParts parts; ///< the URL split
    bool viaProxy = false;
    THeaderInfo info;
    qsizetype postLength = -1; ///< bytes of post data; below 0 for a request without data
};

/// The header block of an HTTP/1.0 request: the request line, then the header lines, each
/// ended by CR LF. The empty line that ends the block is not included.
QByteArray BuildRequestHead(const TRequestHeadInput &input);
