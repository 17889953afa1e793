#include "programquit.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ProgramQuit, AWindowClosedInsideAWaitStillEndsTheProgram) {
    QWidget window;
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        // As a request's wait does: the window closes while one event loop runs, and another
        // starts before the program's own loop gets control back.
        window.close();
        QEventLoop nextWait;
        QTimer::singleShot(200, &nextWait, &QEventLoop::quit);
        nextWait.exec();
    });
    // A program left running with no window is stopped here, and the test fails.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuitWhenTheLastWindowCloses(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
