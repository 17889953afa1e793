#pragma once

#include <QString>
#include <QStringList>

class QWidget;

/// The manual: a modal window with a read-only text and one OK button.
class THelpDialog {
public:
    QString Caption;
    QStringList Text;

    /// Shows the window and returns when the player closes it.
    void Execute(QWidget *parent) const;

    /// The manual of both programs, "Manual do Zebrun", from the text built into them.
    static THelpDialog Manual();
};
