/*
 * Announces a list's current row to assistive technology. A watcher owned by the list sees each
 * focus-in and, on a later pass of the event loop, raises an accessibility Focus event on that
 * row.
 */
#include "currentitemnews.h"

#include <QAccessible>
#include <QEvent>
#include <QListWidget>
#include <QTimer>

namespace {

/// Watches a list's focus and names its current item right after.
class FocusWatcher : public QObject {
public:
    explicit FocusWatcher(QListWidget *list) : QObject(list), m_list(list) {}

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_list, [list = m_list] { AnnounceCurrentItem(list); });
        // Returns false so the list still handles its own focus event.
        return false;
    }

private:
    QListWidget *m_list;
};

} // namespace

void AnnounceCurrentItem(QListWidget *list) {
    const int row = list->currentRow();
    // Nothing is sent when no assistive client listens, when the focus has already moved on, or
    // when no row is current (-1).
    if (!QAccessible::isActive() || !list->hasFocus() || row < 0)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

void AnnounceCurrentItemOnFocus(QListWidget *list) {
    // The watcher's parent is the list, so it is deleted with the list.
    list->installEventFilter(new FocusWatcher(list));
}
