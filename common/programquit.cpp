/*
 * Ends the program when its last window closes, through a queued quit call.
 */
#include "programquit.h"

#include <QGuiApplication>

void QuitWhenTheLastWindowCloses(QGuiApplication &app) {
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
}
