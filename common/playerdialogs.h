#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

/// The button a question starts on, the one Enter presses.
enum class StartsOn {
    Yes,
    /// For a question whose "Sim" loses a game or ends something: Enter alone must never do
    /// it.
    No,
};

/// The modal boxes, lists, fields and file choices through which both programs ask the
/// player. The programs use Qt's; tests answer from a script. Every box is named by its
/// caption for screen readers.
class PlayerDialogs {
public:
    virtual ~PlayerDialogs() = default;

    /// An OK box.
    virtual void Inform(QWidget *parent, const QString &caption, const QString &text) = 0;
    /// A box with "Sim" and "Não" starting on the button `startsOn` names; true only for
    /// "Sim" (Escape answers "Não").
    virtual bool Confirm(QWidget *parent, const QString &caption, const QString &text,
                         StartsOn startsOn) = 0;
    /// A short list titled `caption` with `items`, `current` selected first: the index
    /// Enter chose, or -1 when Escape closed it. `heard` is given each item as it becomes
    /// the current one, for a player without a screen reader.
    virtual int Choose(QWidget *parent, const QString &caption, const QStringList &items,
                       int current, const std::function<void(const QString &)> &heard) = 0;
    /// A one-line field titled `caption` and labelled `label`: the text typed and confirmed
    /// by Enter, or nothing when Escape closed it. A `secret` field is a password's: its
    /// characters are not shown, and at most 8 are taken.
    virtual std::optional<QString> AskText(QWidget *parent, const QString &caption,
                                           const QString &label, bool secret = false) = 0;
    /// A save dialog; the chosen file name, or an empty text when cancelled.
    virtual QString SaveFileName(QWidget *parent, const QString &initialPath, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    /// An open dialog; the chosen file name, or an empty text when cancelled.
    virtual QString OpenFileName(QWidget *parent, const QString &initialPath,
                                 const QString &filter) = 0;
};
