/*
 * Keeps queued bytes in one array with a read offset; reads advance the offset, and Append drops
 * the consumed front once it is at least as large as the unread part.
 */
#include "fifobuffer.h"

void TFifoBuffer::Append(const QByteArray &bytes) {
    // Drop the consumed front before it grows larger than what still waits.
    if (m_start > 0 && m_start >= Size()) {
        m_bytes.remove(0, m_start);
        m_start = 0;
    }
    m_bytes.append(bytes);
}

QByteArray TFifoBuffer::Peek(qsizetype count) const {
    if (count <= 0)
        return {};
    return m_bytes.mid(m_start, qMin(count, Size()));
}

QByteArray TFifoBuffer::Take(qsizetype count) {
    QByteArray taken = Peek(count);
    m_start += taken.size();
    // With everything read, the array is emptied so the next Append starts without copying.
    if (m_start == m_bytes.size())
        Clear();
    return taken;
}

qsizetype TFifoBuffer::IndexOf(char byte) const {
    const qsizetype at = m_bytes.indexOf(byte, m_start);
    return at < 0 ? -1 : at - m_start;
}

void TFifoBuffer::Clear() {
    m_bytes.clear();
    m_start = 0;
}
