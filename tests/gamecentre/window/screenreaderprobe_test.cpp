// How the programs find a screen reader on a real desktop session: the accessibility bus
// runs (see CMakeLists.txt), and a program named like a screen reader connects to it.
#include "desktopscreenreaderprobe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DesktopScreenReaderProbe, AScreenReaderStartedByHandIsFoundOnTheAccessibilityBus) {
    DesktopScreenReaderProbe probe;
    EXPECT_NE(probe.Look(), ScreenReaderSign::Running) << "no screen reader runs yet";

    // An accessibility event listener, as a screen reader is one, under a screen reader's
    // name; it sets none of the desktop's flags, as Orca started by hand does not.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString orca = folder.filePath("orca");
    ASSERT_TRUE(QFile::copy(ATSPI_LISTENER, orca));
    QFile::setPermissions(orca, QFile::ReadOwner | QFile::ExeOwner);
    QProcess reader;
    reader.start(orca);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reader.readAllStandardOutput().contains("ready"); }, 10000));
    EXPECT_EQ(probe.Look(), ScreenReaderSign::Running);
    reader.terminate();
    reader.waitForFinished(5000);
}

} // namespace
