#include "qteventpump.h"

#include <QCoreApplication>
#include <QEventLoop>

void QtEventPump::ProcessOnce() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
