#pragma once

#include <QString>

class QWidget;

/// The button a question starts on, the one Enter presses.
enum class StartsOn {
    Yes,
    /// For a question whose "Sim" loses the game: Enter alone must never lose it.
    No,
};

/// The modal questions and file choices of the game window. The program asks the player
/// through Qt's dialogs; tests answer with a script.
class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;

    /// An OK box.
    virtual void Inform(QWidget *parent, const QString &caption, const QString &text) = 0;
    /// A box with Yes, No and Cancel, named by its caption for screen readers, starting on
    /// the button `startsOn` names; true only for Yes.
    virtual bool Confirm(QWidget *parent, const QString &caption, const QString &text,
                         StartsOn startsOn) = 0;
    /// A save dialog; the chosen file name, or an empty text when cancelled.
    virtual QString SaveFileName(QWidget *parent, const QString &initialPath, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    /// An open dialog; the chosen file name, or an empty text when cancelled.
    virtual QString OpenFileName(QWidget *parent, const QString &initialPath,
                                 const QString &filter) = 0;
};

/// The dialogs of the toolkit, with Portuguese captions.
class QtWindowDialogs : public WindowDialogs {
public:
    void Inform(QWidget *parent, const QString &caption, const QString &text) override;
    bool Confirm(QWidget *parent, const QString &caption, const QString &text,
                 StartsOn startsOn) override;
    QString SaveFileName(QWidget *parent, const QString &initialPath, const QString &filter,
                         const QString &defaultSuffix) override;
    QString OpenFileName(QWidget *parent, const QString &initialPath,
                         const QString &filter) override;
};
