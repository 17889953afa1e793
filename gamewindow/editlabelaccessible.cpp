/*
 * Presents a TEditLabel to Qt accessibility as editable text with a text interface. The value and
 * text ranges come from the entry's typed text and the cursor from its CaretOffset, while
 * selection, scrolling, hit-testing and attributes are empty stubs. TEditLabel's constructor
 * installs Factory, which Qt calls when it needs an interface for an object.
 */
#include "editlabelaccessible.h"

#include "editlabel.h"

EditLabelAccessible::EditLabelAccessible(TEditLabel *entry)
    : QAccessibleWidget(entry, QAccessible::EditableText) {}

QAccessibleInterface *EditLabelAccessible::Factory(const QString &className, QObject *object) {
    // The widget-type check comes before the static_cast to TEditLabel.
    if (className == QLatin1String("TEditLabel") && object && object->isWidgetType())
        return new EditLabelAccessible(static_cast<TEditLabel *>(object));
    return nullptr;
}

TEditLabel *EditLabelAccessible::Entry() const {
    return static_cast<TEditLabel *>(widget());
}

QString EditLabelAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Entry()->Text();
    return QAccessibleWidget::text(t);
}

QAccessible::State EditLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    // Focusable only while active, matching the focus policy SetActive switches.
    state.focusable = Entry()->Active();
    return state;
}

void *EditLabelAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditLabelAccessible::selection(int, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
}

int EditLabelAccessible::selectionCount() const {
    return 0;
}

void EditLabelAccessible::addSelection(int, int) {}

void EditLabelAccessible::removeSelection(int) {}

void EditLabelAccessible::setSelection(int, int, int) {}

int EditLabelAccessible::cursorPosition() const {
    return Entry()->CaretOffset();
}

void EditLabelAccessible::setCursorPosition(int) {}

QString EditLabelAccessible::text(int startOffset, int endOffset) const {
    const QString typed = Entry()->Text();
    // A negative or too-large end means the end of the text, and a bad start gives nothing: with
    // "e2e4", (1, -1) gives "2e4".
    if (endOffset < 0 || endOffset > typed.size())
        endOffset = typed.size();
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return typed.mid(startOffset, endOffset - startOffset);
}

int EditLabelAccessible::characterCount() const {
    return Entry()->Text().size();
}

QRect EditLabelAccessible::characterRect(int) const {
    // Every character reports the whole widget's rectangle.
    return rect();
}

int EditLabelAccessible::offsetAtPoint(const QPoint &) const {
    // No point maps to a character.
    return -1;
}

void EditLabelAccessible::scrollToSubstring(int, int) {}

QString EditLabelAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}
