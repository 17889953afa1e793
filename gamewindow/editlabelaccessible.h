#pragma once

#include <QAccessibleWidget>

class TEditLabel;

/// What a screen reader sees of a spoken entry (TEditLabel): a one-line text field named
/// after what it asks for ("Jogada em texto"), whose text is what was typed and whose caret
/// is the entry's caret, so that the reader can say and review it.
class EditLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditLabelAccessible(TEditLabel *entry);

    /// The interface Qt asks for: an EditLabelAccessible for a TEditLabel, nothing otherwise.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: the typed text, read only; no selection.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    TEditLabel *Entry() const;
};
