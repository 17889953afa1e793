#pragma once

#include <QStringList>

/// The game-server requests waiting to be sent, each kept as the full URL, "|" and the
/// body. New requests go in at the front; the oldest goes out first.
class TRequestQueue {
public:
    /// One waiting request.
    struct Item {
        QString url;
        QString body;
    };

    /// Puts a request at the front.
    void Push(const QString &url, const QString &body);
    /// True when nothing waits.
    bool IsEmpty() const { return m_items.isEmpty(); }
    /// How many requests wait.
    int Size() const { return static_cast<int>(m_items.size()); }
    /// The oldest request as stored ("URL|body"); empty when none waits.
    QString Oldest() const { return m_items.isEmpty() ? QString() : m_items.last(); }
    /// Removes the oldest request.
    void RemoveOldest();
    /// Every stored entry, newest first.
    const QStringList &Entries() const { return m_items; }

    /// Splits a stored entry at its first "|" (a URL holds none).
    static Item Split(const QString &entry);

private:
    QStringList m_items;
};
