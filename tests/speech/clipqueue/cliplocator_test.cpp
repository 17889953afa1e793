/*
 * Tests ClipLocator, which turns a clip name into the path of a file found in an ordered list of
 * folders. The first test fills two temporary folders and checks a table of names: an exact match
 * is preferred, case is ignored otherwise, a missing extension is accepted, the earlier folder
 * wins, and names carrying path parts are refused. The other tests cover an empty folder entry
 * that stands for the working folder, the clip set found by ForQueue from any working folder, and
 * the clip folder an installed program derives from its bin folder.
 */
#include "cliplocator.h"
#include "fakes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ClipLocator, FindsNamesInFolderOrderExactlyOrIgnoringCase) {
    QTemporaryDir first;
    QTemporaryDir second;
    for (const char *name : {"E4.wav", "lA.wav", "rainha.wav", "peão.wav"})
        WriteFile(second.filePath(QString::fromUtf8(name)), PcmWave(10));
    // de.wav exists in both folders, so the table expects the copy in the first folder.
    WriteFile(first.filePath("de.wav"), PcmWave(10));
    WriteFile(second.filePath("de.wav"), PcmWave(10));
    // la.wav sits beside lA.wav, two names that differ only in case: each exact name finds its own
    // file, and "LA.wav" may find either.
    WriteFile(second.filePath("la.wav"), PcmWave(10));
    const ClipLocator locator({first.path(), second.path()});

    // Cases with an empty found path expect no match: an absent name, an empty name, ".." and any
    // relative or absolute path that leads into a folder, even one the locator searches.
    struct Case {
        QString name;
        QString found; ///< empty: not found
    } cases[] = {
        {"E4.wav", second.filePath("E4.wav")},
        {"e4.WAV", second.filePath("E4.wav")},
        {"lA.wav", second.filePath("lA.wav")},
        {"la.wav", second.filePath("la.wav")},
        {"de.wav", first.filePath("de.wav")},
        {"Rainha", second.filePath("rainha.wav")},
        {QString::fromUtf8("pea\xcc\x83o.wav"), second.filePath(QString::fromUtf8("peão.wav"))},
        {"absent.wav", ""},
        {"", ""},
        {"../" + QDir(second.path()).dirName() + "/E4.wav", ""},
        {second.filePath("E4.wav"), ""},
        {"..", ""},
    };
    // The streamed name tells which case failed.
    for (const Case &c : cases)
        EXPECT_EQ(locator.Find(c.name), c.found) << c.name.toStdString();
    // With no exact match, either of two names that differ only in case will do.
    EXPECT_TRUE(QStringList({second.filePath("la.wav"), second.filePath("lA.wav")})
                    .contains(locator.Find("LA.wav")));
}

TEST(ClipLocator, LooksInTheWorkingFolderFirstAndSeesNewFiles) {
    QTemporaryDir work;
    QTemporaryDir sounds;
    WriteFile(sounds.filePath("ola.wav"), PcmWave(10));
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is set back once the checks have run.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // The empty folder entry is the working folder, searched before the sounds folder.
    const ClipLocator locator({QString(), sounds.path()});
    EXPECT_EQ(locator.Find("OLA.wav"), sounds.filePath("ola.wav"));
    WriteFile(work.filePath("Ola.wav"), PcmWave(10));
    // Ola.wav was written after the locator was built and is still found first, so the working
    // folder is looked at on each Find. The path comes back relative to it.
    EXPECT_EQ(locator.Find("ola.wav"), "Ola.wav");
    EXPECT_TRUE(QDir::setCurrent(previous));
}

TEST(ClipLocator, TheQueueFindsTheClipSetFromAnyWorkingFolder) {
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const ClipLocator locator = ClipLocator::ForQueue();
    EXPECT_FALSE(locator.Find("E4.wav").isEmpty());
    EXPECT_FALSE(locator.Find("la.wav").isEmpty());
    EXPECT_TRUE(QDir::setCurrent(previous));
}

TEST(ClipLocator, AnInstalledProgramFindsItsClipsBesideItsBinFolder) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("usr/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("usr/share/zidodi/clips")));
    WriteFile(prefix.filePath("usr/share/zidodi/clips/inicio.wav"), PcmWave(10));
    // From usr/bin the locator reaches usr/share/zidodi/clips, and it is the last folder searched.
    const ClipLocator locator = ClipLocator::ForQueueOf(prefix.filePath("usr/bin"));
    EXPECT_EQ(locator.Find("INICIO.wav"), prefix.filePath("usr/share/zidodi/clips/inicio.wav"));
    EXPECT_EQ(locator.Folders().last(), prefix.filePath("usr/share/zidodi/clips"));
}
