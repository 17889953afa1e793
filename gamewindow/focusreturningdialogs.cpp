/*
 * Wraps another WindowDialogs and runs a focus-returning callback once a dialog call has finished,
 * passing the inner result back unchanged. Inform calls the callback directly after the inner
 * dialog; the other methods hand the inner call to Then as a lambda.
 */
#include "focusreturningdialogs.h"

FocusReturningDialogs::FocusReturningDialogs(std::unique_ptr<WindowDialogs> dialogs,
                                             std::function<void()> returnFocus)
    : m_dialogs(std::move(dialogs)), m_returnFocus(std::move(returnFocus)) {}

void FocusReturningDialogs::Inform(QWidget *parent, const QString &caption, const QString &text) {
    m_dialogs->Inform(parent, caption, text);
    // The callback runs after the inner dialog has returned, so the focus moves only once the
    // dialog is closed.
    m_returnFocus();
}

bool FocusReturningDialogs::Confirm(QWidget *parent, const QString &caption, const QString &text,
                                    StartsOn startsOn) {
    // The lambda captures the arguments by reference, which holds only while this call is still
    // running.
    return Then([&] { return m_dialogs->Confirm(parent, caption, text, startsOn); });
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
