/*
 * Frames messages with a four-digit, zero-padded length and takes whole messages off a buffer that
 * Append fills. Once a bad length header is seen, the reader stops for good.
 */
#include "messageframing.h"

namespace MessageFraming {

std::optional<QByteArray> Frame(const QByteArray &message) {
    if (message.size() > MaximumLength)
        return std::nullopt;
    return QByteArray::number(message.size()).rightJustified(4, '0') + message;
}

std::optional<QByteArray> Reader::Next() {
    if (m_broken || m_pending.size() < 4)
        return std::nullopt;
    const QByteArray digits = m_pending.left(4);
    for (char c : digits)
        if (c < '0' || c > '9') {
            m_broken = true;
            return std::nullopt;
        }
    // For "0005hello" the length is 5. With fewer than 9 bytes pending, the buffer is left as it
    // is for the next Append.
    const int length = digits.toInt();
    if (m_pending.size() < 4 + length)
        return std::nullopt;
    const QByteArray message = m_pending.mid(4, length);
    m_pending.remove(0, 4 + length);
    return message;
}

} // namespace MessageFraming
