/*
 * Tests LetterEcho, which sounds one typed character on its own output. It plays a file the
 * locator finds, or the built-in clip under ":/letters/" when there is no usable file. Each echo
 * cuts the one still sounding, as the speech log shows. The second test checks that each of the 37
 * built-in letters reads as 16 kHz mono 16-bit PCM.
 */
#include "clipvocabulary.h"
#include "fakes.h"
#include "letterecho.h"
#include "wavefiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The data size of a built-in clip lets the table tell which clip the output loaded.
qsizetype ResourceBytes(const QString &name) {
    WaveClip clip;
    QString error;
    ReadWaveClip(":/letters/" + name, clip, error);
    return clip.data.size();
}

} // namespace

TEST(LetterEcho, PlaysTheFileBesideTheProgramElseTheBuiltInLetter) {
    QTemporaryDir program;
    // Data sizes of 400 and 402 bytes tell the two files apart from each other and from any
    // built-in clip.
    WriteFile(program.filePath("lesp.wav"), PcmWave(400));
    WriteFile(program.filePath("lq.wav"), PcmWave(402));
    WriteFile(program.filePath("lB.wav"), "broken");
    SpeechLog log(program.filePath("speech.log"));
    auto fake = std::make_unique<FakeOutput>();
    FakeOutput *output = fake.get();
    LetterEcho echo(std::move(fake), ClipLocator({program.path()}), log);

    struct Case {
        const char *name;
        bool sounds;
        // The expected bytes come from whichever clip was loaded. Characters with no clip, and an
        // empty string, must sound nothing and load nothing.
        qsizetype bytes; ///< which clip: the data size of the file or resource
    } cases[] = {
        {"l ", true, 400},
        {"lQ", true, 402}, // the file's name differs in case only
        {"la", true, ResourceBytes("LA")},
        {"l7", true, ResourceBytes("L7")},
        {"lB", true, ResourceBytes("LB")}, // a broken file falls back to the letter
        {"l*", false, -1},
        {"lç", false, -1},
        {"", false, -1},
    };
    for (const Case &c : cases) {
        // Resetting to -1 shows whether this case loaded anything.
        output->loadedBytes = -1;
        EXPECT_EQ(echo.EchoCharacter(QString::fromUtf8(c.name)), c.sounds) << c.name;
        EXPECT_EQ(output->loadedBytes, c.bytes) << c.name;
    }
    // FakeOutput keeps sounding until it is stopped, so each echo logs a cut of the one before.
    // For lB the broken file is read before l7 is cut.
    EXPECT_EQ(LogEvents(program.filePath("speech.log")),
              QStringList({"echo lesp", "cut lesp", "echo lQ", "cut lQ", "echo la", "cut la",
                           "echo l7", "bad lB: Not a valid wave file", "cut l7", "echo lB"}));
}

TEST(LetterEcho, EveryBuiltInLetterIsA16kHzMonoClip) {
    const QStringList names = LetterResourceNames();
    // The built-in set must hold exactly 37 letters.
    EXPECT_EQ(names.size(), 37);
    for (const QString &name : names) {
        WaveClip clip;
        QString error;
        ASSERT_EQ(ReadWaveClip(":/letters/" + name, clip, error), WaveOk) << name.toStdString();
        EXPECT_EQ(clip.format.samplesPerSec, 16000u);
        EXPECT_EQ(clip.format.channels, 1);
        EXPECT_EQ(clip.format.bitsPerSample, 16);
        EXPECT_GT(clip.data.size(), 0);
    }
}
