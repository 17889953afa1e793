#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Everything the programs read from the environment is set before the first use: a
// private home folder, the silent sound output, and the speech log the tests read.
int main(int argc, char **argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("ZIDODI_AUDIO", "null");
    qputenv("ZIDODI_SPEECH_LOG", (home.path() + "/speech.log").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
