/*
 * Decodes a body as UTF-8, falling back to Latin-1 for all of it on any invalid byte.
 */
#include "replytext.h"

#include <QStringDecoder>

QString DecodeReplyText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}
