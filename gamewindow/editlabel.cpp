/*
 * A label that serves as a spoken text entry. Keys the window forwards go to an EditLabelText, and
 * its result drives the letter-clip echo, the repaint, the screen-reader events and the
 * OnOk/OnCancel signals. SetActive shows or hides the entry and moves the focus to it, remembering
 * and later restoring the widget that held the focus before. Screen readers reach it through
 * EditLabelAccessible, whose factory the first construction installs.
 */
#include "editlabel.h"

#include "editlabelaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>

TEditLabel::TEditLabel(const QString &accessibleName, QWidget *parent)
    : QLabel(parent), m_accessibleName(accessibleName) {
    // A function-local static initializer runs once per process, so the factory is installed once
    // however many entries are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&EditLabelAccessible::Factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(accessibleName);
    // The entry starts hidden and unfocusable and stays so until SetActive(true).
    setFocusPolicy(Qt::NoFocus);
    setVisible(false);
}

void TEditLabel::HandleKeyDown(int key) {
    Apply(m_text.KeyDown(key));
}

void TEditLabel::HandleKeyPress(QChar c) {
    Apply(m_text.KeyPress(c));
}

void TEditLabel::Clear() {
    m_text.Clear();
    ShowText();
}

void TEditLabel::SetActive(bool active) {
    // Activating an entry that is already active and visible only takes the focus back; any other
    // repeated call does nothing.
    if (active == m_active) {
        if (active && isVisible())
            setFocus();
        return;
    }
    m_active = active;
    if (active) {
        // The focus holder is saved before this entry takes the focus. QPointer becomes null if
        // that widget is destroyed, and deactivation then leaves the focus alone.
        m_focusBefore = QApplication::focusWidget();
        setFocusPolicy(Qt::StrongFocus);
        setVisible(true);
        setFocus();
        return;
    }
    // The focus is handed back only if this entry held it, so hiding the entry does not pull the
    // focus away from wherever it went since.
    const bool hadFocus = hasFocus();
    setFocusPolicy(Qt::NoFocus);
    setVisible(false);
    if (hadFocus && m_focusBefore)
        m_focusBefore->setFocus();
}

void TEditLabel::Apply(const EditLabelText::Result &result) {
    // Each spoken character becomes a clip name, "lesp" for a blank and "l" plus the character
    // otherwise; nothing plays unless EchoCharacter is set.
    for (QChar c : result.spoken) {
        if (EchoCharacter)
            EchoCharacter(c == QLatin1Char(' ') ? QStringLiteral("lesp") : QStringLiteral("l") + c);
    }
    // The text is shown and reported before OnOk or OnCancel is emitted, so their handlers see the
    // final text.
    ShowText();
    if (result.ok)
        emit OnOk();
    if (result.cancel)
        emit OnCancel();
}

void TEditLabel::ShowText() {
    // Drawn by paintEvent rather than set as the label's text: Qt would tell screen readers
    // that the whole caption changed, which they would read over the typed character.
    update();
    TellScreenReaders();
}

void TEditLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                     m_accessibleName + QStringLiteral(": ") + m_text.Text());
}

void TEditLabel::TellScreenReaders() {
    const QString typed = m_text.Text();
    if (typed != m_toldText) {
        // Only the changed middle is reported, as one removal and one insertion, so that a
        // screen reader says what was typed or deleted and not the whole text again.
        qsizetype head = 0;
        // Common head and tail are trimmed. Told "e2e4" and typed "e2xe4" give head 2 and tail 2,
        // so nothing is removed and "x" is inserted at offset 2.
        while (head < typed.size() && head < m_toldText.size() && typed[head] == m_toldText[head])
            ++head;
        qsizetype tail = 0;
        // The tail is bounded by what remains after the head, so head and tail never overlap when
        // one text is a prefix of the other.
        while (tail < typed.size() - head && tail < m_toldText.size() - head &&
               typed[typed.size() - 1 - tail] == m_toldText[m_toldText.size() - 1 - tail])
            ++tail;
        const QString removed = m_toldText.mid(head, m_toldText.size() - head - tail);
        const QString inserted = typed.mid(head, typed.size() - head - tail);
        m_toldText = typed;
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, int(head), removed);
            QAccessible::updateAccessibility(&event);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, int(head), inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    // The caret is reported on its own, even when the text is unchanged, as after Left or Right.
    if (CaretOffset() != m_toldCaret) {
        m_toldCaret = CaretOffset();
        QAccessibleTextCursorEvent event(this, m_toldCaret);
        QAccessible::updateAccessibility(&event);
    }
}
