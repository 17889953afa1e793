#include <QCoreApplication>
#include <gtest/gtest.h>

// The online game's relay and polls own timers, which need an application object.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
