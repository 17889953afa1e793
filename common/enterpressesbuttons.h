#pragma once

#include <QObject>

/// Makes Enter press the focused push button, as Space does, in every window of the program.
///
/// Qt presses a button on Enter only when it is a (auto-)default button, and only inside a
/// dialog: on a main window's button Enter does nothing, and in a dialog it presses the
/// default button instead of the focused one. Blind players press Enter on the button their
/// screen reader has just named, so the focused button is the one pressed.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    /// Watches the keys of the whole application, once however often it is called. Needs a
    /// running QApplication; the watcher lives as long as it.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
