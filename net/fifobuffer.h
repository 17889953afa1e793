#pragma once

#include <QByteArray>

/// A first-in first-out queue of received bytes: the socket appends at the back, the read
/// operations take from the front. Taking moves a start offset instead of shifting the bytes,
/// so reading a long reply in small pieces stays linear.
class TFifoBuffer {
public:
    /// Appends bytes at the back.
    void Append(const QByteArray &bytes);

    /// How many bytes wait to be taken.
    qsizetype Size() const { return m_bytes.size() - m_start; }

    /// The first `count` waiting bytes (fewer when fewer wait), left in the queue.
    QByteArray Peek(qsizetype count) const;

    /// Removes and returns the first `count` waiting bytes (fewer when fewer wait).
    QByteArray Take(qsizetype count);

    /// Removes and returns every waiting byte.
    QByteArray TakeAll() { return Take(Size()); }

    /// Position of the first `byte` among the waiting bytes, counted from the front, or -1.
    qsizetype IndexOf(char byte) const;

    /// Drops every waiting byte.
    void Clear();

private:
    QByteArray m_bytes;
    qsizetype m_start = 0;
};
