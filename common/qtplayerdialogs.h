/*
 * Declares the Qt-backed PlayerDialogs. Every method is an override and blocks until its dialog
 * closes. AskText repeats the base default of false for secret, because a default argument comes
 * from the static type at the call site.
 */
#pragma once

#include "playerdialogs.h"

/// The toolkit's dialogs, with Portuguese captions and buttons.
class QtPlayerDialogs : public PlayerDialogs {
public:
    void Inform(QWidget *parent, const QString &caption, const QString &text) override;
    bool Confirm(QWidget *parent, const QString &caption, const QString &text,
                 StartsOn startsOn) override;
    // Returns a row of items, or -1.
    int Choose(QWidget *parent, const QString &caption, const QStringList &items, int current,
               const std::function<void(const QString &)> &heard) override;
    std::optional<QString> AskText(QWidget *parent, const QString &caption, const QString &label,
                                   bool secret = false) override;
    QString SaveFileName(QWidget *parent, const QString &initialPath, const QString &filter,
                         const QString &defaultSuffix) override;
    QString OpenFileName(QWidget *parent, const QString &initialPath,
                         const QString &filter) override;
};
