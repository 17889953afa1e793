// Plays a clip of the clip set through the OpenAL output on OpenAL Soft's wave-file device
// and checks that its sound reached the file: the path a player with a sound card hears.
#include "cliplocator.h"
#include "openaloutput.h"
#include "wavefiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QString recording; // the wave file the device writes, set up in main

// Peak of the 16-bit samples written so far, skipping the 44-byte header whose sizes the
// device fills in only when it closes.
int PeakOfRecording() {
    QFile file(recording);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll().mid(44);
    int peak = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

} // namespace

TEST(OpenAlWave, AClipPlayedThroughOpenAlIsHeard) {
    auto output = OpenAlOutput::Create();
    if (!output)
        GTEST_SKIP() << "OpenAL has no wave device here";
    WaveClip clip;
    QString error;
    const QString path = ClipLocator({QStringLiteral(ZIDODI_CLIP_DIR)}).Find("E4.wav");
    ASSERT_EQ(ReadWaveClip(path, clip, error), WaveOk) << error.toStdString();
    ASSERT_TRUE(output->Load(clip, error)) << error.toStdString();
    EXPECT_EQ(PeakOfRecording(), 0) << "nothing sounds before Play";
    output->Play();
    QElapsedTimer clock;
    clock.start();
    while (output->Sounding() && clock.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_FALSE(output->Sounding());
    // The device writes a mixing period behind and through a stdio buffer.
    while (PeakOfRecording() <= 1000 && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_GT(PeakOfRecording(), 1000);
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    recording = dir.filePath("out.wav");
    QFile conf(dir.filePath("alsoft-wave.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("[general]\ndrivers = wave\nchannels = mono\nfrequency = 16000\n"
               "sample-type = int16\n[wave]\nfile = " +
               recording.toUtf8() + "\n");
    conf.close();
    qputenv("ALSOFT_CONF", conf.fileName().toUtf8());
    qunsetenv("ALSOFT_DRIVERS");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
