#include "secretfieldtexts.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

/// The guard whose field has the focus now, if any.
SecretFieldTexts *s_active = nullptr;
/// The handler in place before: null means Qt's own delivery to screen readers.
QAccessible::UpdateHandler s_next = nullptr;

/// The field that hides its text, when the event is about one.
QLineEdit *SecretField(QAccessibleEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(event->object());
    return field && field->echoMode() != QLineEdit::Normal ? field : nullptr;
}

/// What the field shows in place of `text`.
QString Shown(const QLineEdit &field, const QString &text) {
    if (field.echoMode() == QLineEdit::NoEcho)
        return QString();
    const int mask =
        field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field);
    return QString(text.size(), QChar(mask));
}

/// The event as the field shows it, or null when it tells nothing of a hidden text.
std::unique_ptr<QAccessibleEvent> Masked(QAccessibleEvent *event) {
    QLineEdit *field = SecretField(event);
    if (!field)
        return nullptr;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        return std::make_unique<QAccessibleTextInsertEvent>(
            field, inserted->changePosition(), Shown(*field, inserted->textInserted()));
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        return std::make_unique<QAccessibleTextRemoveEvent>(field, removed->changePosition(),
                                                            Shown(*field, removed->textRemoved()));
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        return std::make_unique<QAccessibleTextUpdateEvent>(field, updated->changePosition(),
                                                            Shown(*field, updated->textRemoved()),
                                                            Shown(*field, updated->textInserted()));
    }
    default:
        return nullptr;
    }
}

} // namespace

void SecretFieldTexts::Guard(QLineEdit *field) {
    new SecretFieldTexts(field);
}

SecretFieldTexts::SecretFieldTexts(QLineEdit *field) : QObject(field) {
    field->installEventFilter(this);
}

SecretFieldTexts::~SecretFieldTexts() {
    End();
}

bool SecretFieldTexts::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::FocusIn)
        Begin();
    else if (event->type() == QEvent::FocusOut)
        End();
    return false;
}

void SecretFieldTexts::Begin() {
    if (s_active)
        return;
    s_active = this;
    s_next = QAccessible::installUpdateHandler(&SecretFieldTexts::Mask);
}

void SecretFieldTexts::End() {
    if (s_active != this)
        return;
    s_active = nullptr;
    QAccessible::installUpdateHandler(s_next);
    s_next = nullptr;
}

void SecretFieldTexts::Mask(QAccessibleEvent *event) {
    const std::unique_ptr<QAccessibleEvent> masked = Masked(event);
    QAccessibleEvent *passed = masked ? masked.get() : event;
    if (s_next) {
        s_next(passed);
        return;
    }
    // Before calling a handler Qt has already brought a table's own record of its rows up to
    // date; handed over again, the change would be applied twice. No list of the window under
    // a password field changes while the field has the focus.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // Qt delivers an event to the screen reader itself only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(passed);
    QAccessible::installUpdateHandler(&SecretFieldTexts::Mask);
}
