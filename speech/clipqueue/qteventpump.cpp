/*
 * Maps the pump onto Qt event dispatch and the loop depth of the calling thread.
 */
#include "qteventpump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void QtEventPump::ProcessOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int QtEventPump::NestedLoops() const {
    return QThread::currentThread()->loopLevel();
}
