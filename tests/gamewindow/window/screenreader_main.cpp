// Runs on a real X display with the accessibility bus (see run-with-accessibility-bus.sh), so
// that Qt's accessibility is active and its events can be watched.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
