#include "menubarkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

void OpenMenuBar(QMainWindow &window) {
    // The menu bar takes the focus as after a press and release of Alt. Opened as a popup
    // instead, every change of menu would hand the focus back to the window for a moment,
    // and the screen reader would read the window between two menus.
    // A key sent by the program goes through the shortcut handling of a real one, which the
    // menu bar watches for Alt.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(focused, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &altUp);
    const QList<QAction *> menus = window.menuBar()->actions();
    if (!window.menuBar()->hasFocus() && !menus.isEmpty())
        window.menuBar()->setActiveAction(menus.constFirst());
}

} // namespace

void OpenMenuBarWithF10(QMainWindow &window) {
    auto *f10 = new QAction(&window);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    // Once the shortcut's own key has been handled, as a key of its own.
    QObject::connect(
        f10, &QAction::triggered, &window, [&window] { OpenMenuBar(window); },
        Qt::QueuedConnection);
    window.addAction(f10);
}
