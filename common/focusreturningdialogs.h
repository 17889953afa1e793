#pragma once

#include "playerdialogs.h"

#include <functional>
#include <memory>

/// A program's dialogs, each followed by a call that hands the focus back to the window
/// that asked. When a dialog closes, the desktop does not always make its parent window
/// active again (it never does without a window manager); a screen reader then finds no
/// active window and says nothing of the keys that follow.
class FocusReturningDialogs : public PlayerDialogs {
public:
    /// Asks through `dialogs`, and runs `returnFocus` after every dialog.
    FocusReturningDialogs(std::unique_ptr<PlayerDialogs> dialogs,
                          std::function<void()> returnFocus);

    void Inform(QWidget *parent, const QString &caption, const QString &text) override;
    bool Confirm(QWidget *parent, const QString &caption, const QString &text,
                 StartsOn startsOn) override;
    int Choose(QWidget *parent, const QString &caption, const QStringList &items, int current,
               const std::function<void(const QString &)> &heard) override;
    std::optional<QString> AskText(QWidget *parent, const QString &caption, const QString &label,
                                   bool secret = false) override;
    QString SaveFileName(QWidget *parent, const QString &initialPath, const QString &filter,
                         const QString &defaultSuffix) override;
    QString OpenFileName(QWidget *parent, const QString &initialPath,
                         const QString &filter) override;

private:
    /// Runs one dialog and then returnFocus, passing on the dialog's answer.
    template <typename Ask> auto Then(Ask ask) {
        auto answer = ask();
        m_returnFocus();
        return answer;
    }

    std::unique_ptr<PlayerDialogs> m_dialogs;
    std::function<void()> m_returnFocus;
};
