/*
 * Filters every key press of the application. A plain Return or Enter aimed at a focused, enabled
 * push button clicks that button and is consumed; every other key passes on untouched.
 */
#include "enterpressesbuttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

void EnterPressesButtons::Install() {
    QApplication *app = qApp;
    // The watcher is a direct child of the application, so finding one means Install has already
    // run.
    if (!app || app->findChild<EnterPressesButtons *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new EnterPressesButtons(app));
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter with Ctrl, Alt or Shift keeps whatever meaning the window gives it.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    // An auto-repeated Enter is consumed without a click, so holding the key presses the button
    // once.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
