#pragma once

#include <QByteArray>
#include <optional>

/// The TCP messenger's framing, kept for a link that no part of the system opens yet: a
/// message is its length as four decimal digits with leading zeros, then its bytes.
namespace MessageFraming {

/// The longest message four digits can announce.
inline constexpr int MaximumLength = 9999;

/// "0005hello"; nothing when the message is longer than MaximumLength.
std::optional<QByteArray> Frame(const QByteArray &message);

/// Takes framed messages from a stream of received bytes, whatever pieces they come in.
class Reader {
public:
    /// Adds received bytes.
    void Append(const QByteArray &bytes) { m_pending += bytes; }
    /// The next whole message (an empty one for "0000"), or nothing while it is incomplete.
    std::optional<QByteArray> Next();
    /// True once a length was not four digits: the stream cannot be followed any more.
    bool Broken() const { return m_broken; }

private:
    QByteArray m_pending;
    bool m_broken = false;
};

} // namespace MessageFraming
