/*
 * Tests the wave reader on files built byte by byte with the RiffWave, Chunk and PcmFormat
 * helpers. A table of good and broken files fixes the result code, how many data bytes reach the
 * clip and whether a message is set, and a further test pins the message of each failure kind. The
 * step-by-step reader is called as OpenWave, StartWaveData, ReadWaveData until it copies nothing,
 * then CloseWave. IsPlayableFormat is checked on two PCM formats it accepts and on a float format,
 * a wrong byte rate and zero channels, which it refuses.
 */
#include "fakes.h"
#include "wavefiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Le32(uint32_t value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

QByteArray WithFormat(const QByteArray &fmtBody) {
    // Every file made here carries the same 100-byte data chunk, so the cases differ only in the
    // format body.
    return RiffWave(Chunk("fmt ", fmtBody) + Chunk("data", QByteArray(100, '\x02')));
}

// A format chunk whose extensible sub-format is PCM: count 22, valid bits, channel mask, GUID.
QByteArray ExtensibleFormat() {
    // The count 22 covers 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
    QByteArray extra = QByteArray("\x16\x00\x10\x00", 4) + Le32(4) + QByteArray("\x01\x00", 2) +
                       QByteArray(14, '\0');
    return PcmFormat(0xFFFE) + extra;
}

} // namespace

TEST(WaveFiles, ReadsGoodFilesAndRefusesBrokenOnes) {
    const QByteArray good = PcmWave(100);
    QByteArray lyingData = good;
    // Offset 40 is the data size: 12 bytes of RIFF header, an 8-byte fmt header with its 16-byte
    // body, then the 4-byte data tag.
    lyingData.replace(40, 4, Le32(1000)); // the data chunk claims more than the file holds
    QByteArray streamed = good;
    streamed.replace(4, 4, Le32(0xFFFFFFFF)); // RIFF size of a writer that could not seek
    QByteArray hugeData = good;
    hugeData.replace(40, 4, Le32(0xFFFFFFF0));

    struct Case {
        const char *what;
        QByteArray bytes;
        int result;
        qsizetype dataBytes;
    } cases[] = {
        {"plain PCM", good, WaveOk, 100},
        {"PCM with an extra-bytes count", WithFormat(PcmFormat() + QByteArray(2, '\0')), WaveOk,
         100},
        {"extensible PCM", WithFormat(ExtensibleFormat()), WaveOk, 100},
        {"odd chunks before fmt and data",
         RiffWave(Chunk("LIST", "abc") + Chunk("fmt ", PcmFormat()) + Chunk("fact", "x") +
                  Chunk("data", QByteArray(100, '\x02'))),
         WaveOk, 100},
        {"data before fmt",
         RiffWave(Chunk("data", QByteArray(100, '\x02')) + Chunk("fmt ", PcmFormat())), WaveOk,
         100},
        {"RIFF size past the end", streamed, WaveOk, 100},
        {"empty file", QByteArray(), WaveNotWave, 0},
        {"text file", "hello, this is not a wave file", WaveNotWave, 0},
        {"RIFF of another form", QByteArray("RIFF\x04\x00\x00\x00AVI ", 12), WaveNotWave, 0},
        {"cut in the RIFF header", good.left(10), WaveNotWave, 0},
        {"no fmt chunk", RiffWave(Chunk("data", QByteArray(100, '\x02'))), WaveNotWave, 0},
        {"fmt chunk too short", WithFormat(PcmFormat().left(14)), WaveNotWave, 0},
        {"cut in the fmt chunk", good.left(30), WaveCorrupt, 0},
        {"no data chunk", RiffWave(Chunk("fmt ", PcmFormat())), WaveCorrupt, 0},
        {"data size past the end", lyingData, WaveCorrupt, 0},
        {"cut in the data", good.left(good.size() - 10), WaveCorrupt, 0},
        {"data size near 4 GB", hugeData, WaveCorrupt, 0},
        {"non-PCM without an extra count", WithFormat(PcmFormat(3)), WaveCorrupt, 0},
        {"extra count past its chunk",
         WithFormat(PcmFormat(3) + QByteArray("\x20\x00", 2) + QByteArray(4, '\0')), WaveCorrupt,
         0},
    };
    // The table draws the line between kinds. A missing RIFF WAVE header, a missing fmt chunk or a
    // 14-byte fmt body give WaveNotWave. A file cut short, a missing data chunk, a data size past
    // the end, or a non-PCM format whose extra count is missing or runs past its chunk give
    // WaveCorrupt.
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = dir.filePath("clip.wav");
        WriteFile(path, c.bytes);
        WaveClip clip;
        QString error;
        EXPECT_EQ(ReadWaveClip(path, clip, error), c.result) << c.what;
        EXPECT_EQ(clip.data.size(), c.dataBytes) << c.what;
        EXPECT_EQ(error.isEmpty(), c.result == WaveOk) << c.what;
    }
}

TEST(WaveFiles, EachFailureHasItsMessage) {
    QTemporaryDir dir;
    WaveClip clip;
    QString error;
    EXPECT_EQ(ReadWaveClip(dir.filePath("absent.wav"), clip, error), WaveCannotOpen);
    EXPECT_EQ(error, "Cannot open wave file");
    WriteFile(dir.filePath("text.wav"), "text");
    EXPECT_EQ(ReadWaveClip(dir.filePath("text.wav"), clip, error), WaveNotWave);
    EXPECT_EQ(error, "Not a valid wave file");
    // The whole file is 144 bytes, 44 of headers and 100 of data; cutting at 80 leaves 36 of the
    // 100 announced data bytes, so the file is corrupt.
    WriteFile(dir.filePath("cut.wav"), PcmWave(100).left(80));
    EXPECT_EQ(ReadWaveClip(dir.filePath("cut.wav"), clip, error), WaveCorrupt);
    EXPECT_EQ(error, "Corrupt wave file");
}

TEST(WaveFiles, StepByStepReadingCopiesAtMostWhatTheChunkHolds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.wav");
    WriteFile(path, PcmWave(100));
    WaveFile wave;
    ASSERT_EQ(OpenWave(path, wave), WaveOk);
    EXPECT_EQ(wave.format.samplesPerSec, 16000u);
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    ASSERT_EQ(StartWaveData(wave), WaveOk);
    EXPECT_EQ(wave.dataSize, 100);
    // The buffer is larger than the chunk, so only the chunk's 100 bytes bound the copies: 60,
    // then the remaining 40, then 0 with WaveOk at the end.
    char buffer[200];
    qint64 copied = 0;
    EXPECT_EQ(ReadWaveData(wave, 60, buffer, copied), WaveOk);
    EXPECT_EQ(copied, 60);
    EXPECT_EQ(ReadWaveData(wave, 200, buffer, copied), WaveOk);
    EXPECT_EQ(copied, 40);
    EXPECT_EQ(ReadWaveData(wave, 200, buffer, copied), WaveOk);
    EXPECT_EQ(copied, 0);
    CloseWave(wave);
    EXPECT_FALSE(wave.file.isOpen());
}

TEST(WaveFiles, PlayableFormats) {
    WaveFormat format{1, 1, 16000, 32000, 2, 16, {}};
    EXPECT_TRUE(IsPlayableFormat(format));
    WaveFormat stereo8{1, 2, 8000, 16000, 2, 8, {}};
    EXPECT_TRUE(IsPlayableFormat(stereo8));
    QString error;
    WaveFormat float32{3, 1, 16000, 64000, 4, 32, {}};
    EXPECT_FALSE(IsPlayableFormat(float32, &error));
    EXPECT_FALSE(error.isEmpty());
    // Mono 16-bit at 16000 Hz needs 16000 × 2 = 32000 bytes per second; a stated rate of 0
    // disagrees with that and is refused.
    WaveFormat lyingRate{1, 1, 16000, 0, 2, 16, {}};
    EXPECT_FALSE(IsPlayableFormat(lyingRate));
    WaveFormat noChannels{1, 0, 16000, 0, 0, 16, {}};
    EXPECT_FALSE(IsPlayableFormat(noChannels));
}
