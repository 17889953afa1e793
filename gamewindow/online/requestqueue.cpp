/*
 * New entries are prepended, so the oldest entry is always the list's last one and Oldest and
 * RemoveOldest work at the tail.
 */
#include "requestqueue.h"

void TRequestQueue::Push(const QString &url, const QString &body) {
    m_items.prepend(url + QLatin1Char('|') + body);
}

void TRequestQueue::RemoveOldest() {
    if (!m_items.isEmpty())
        m_items.removeLast();
}

TRequestQueue::Item TRequestQueue::Split(const QString &entry) {
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    // An entry without "|" is taken as a URL with an empty body.
    if (bar < 0)
        return {entry, {}};
    return {entry.left(bar), entry.mid(bar + 1)};
}
