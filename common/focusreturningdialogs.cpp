/*
 * Wraps another PlayerDialogs. Each call is forwarded unchanged to the wrapped object, and once it
 * returns, the stored returnFocus callback runs before the answer is passed back. Inform has no
 * answer, so it calls the callback itself; the other calls go through Then, which keeps the
 * answer, runs the callback and then returns the answer.
 */
#include "focusreturningdialogs.h"

// Takes ownership of the wrapped dialogs. Both the dialogs and returnFocus must be set, because
// every call uses them without checking.
FocusReturningDialogs::FocusReturningDialogs(std::unique_ptr<PlayerDialogs> dialogs,
                                             std::function<void()> returnFocus)
    : m_dialogs(std::move(dialogs)), m_returnFocus(std::move(returnFocus)) {}

void FocusReturningDialogs::Inform(QWidget *parent, const QString &caption, const QString &text) {
    m_dialogs->Inform(parent, caption, text);
    // Runs only after the box has closed, so the focus goes back to the window once no dialog is
    // left.
    m_returnFocus();
}

bool FocusReturningDialogs::Confirm(QWidget *parent, const QString &caption, const QString &text,
                                    StartsOn startsOn) {
    // The lambda captures by reference. It runs inside Then before this call returns, so the
    // parameters are still alive when it uses them.
    return Then([&] { return m_dialogs->Confirm(parent, caption, text, startsOn); });
}

int FocusReturningDialogs::Choose(QWidget *parent, const QString &caption,
                                  const QStringList &items, int current,
                                  const std::function<void(const QString &)> &heard) {
    return Then([&] { return m_dialogs->Choose(parent, caption, items, current, heard); });
}

std::optional<QString> FocusReturningDialogs::AskText(QWidget *parent, const QString &caption,
                                                      const QString &label, bool secret) {
    return Then([&] { return m_dialogs->AskText(parent, caption, label, secret); });
}

QString FocusReturningDialogs::SaveFileName(QWidget *parent, const QString &initialPath,
                                            const QString &filter, const QString &defaultSuffix) {
    return Then(
        [&] { return m_dialogs->SaveFileName(parent, initialPath, filter, defaultSuffix); });
}

QString FocusReturningDialogs::OpenFileName(QWidget *parent, const QString &initialPath,
                                            const QString &filter) {
    return Then([&] { return m_dialogs->OpenFileName(parent, initialPath, filter); });
}
