/*
 * Tests StretchClip, which changes a clip's length by a tempo and keeps its pitch. It also tests
 * ClipCache, which returns clips stretched to the tempo last set, and SpeechRate's table of tempos
 * and names for each step. Sine tones built here give a pitch that DominantFrequency can measure
 * by counting zero crossings.
 */
#include "clipcache.h"
#include "cliptempo.h"
#include "speechrate.h"
#include "wavefiles.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

/// A steady sine tone, the fixture whose pitch is easy to measure.
WaveClip Tone(double hz, double seconds, int channels, int bits) {
    // Frames are interleaved with one sample per channel. 8-bit samples are unsigned around 128
    // and 16-bit samples are signed, low byte first. At amplitude 0.5 the 16-bit peak is
    // lround(16383.5) = 16384 and the 8-bit peak is lround(63.5) + 128 = 192.
    WaveClip clip;
    clip.format.formatTag = 1;
    clip.format.channels = static_cast<uint16_t>(channels);
    clip.format.samplesPerSec = 16000;
    clip.format.bitsPerSample = static_cast<uint16_t>(bits);
    // Bytes per frame: 1 channel × 16 bits gives 2, and 2 channels × 8 bits also gives 2.
    clip.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    clip.format.avgBytesPerSec = clip.format.samplesPerSec * clip.format.blockAlign;
    const int frames = static_cast<int>(seconds * clip.format.samplesPerSec);
    for (int i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * hz * i / 16000.0);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                clip.data.append(static_cast<char>(std::lround(value * 127) + 128));
            } else {
                const auto sample = static_cast<int16_t>(std::lround(value * 32767));
                clip.data.append(static_cast<char>(sample & 0xFF));
                clip.data.append(static_cast<char>((sample >> 8) & 0xFF));
            }
        }
    }
    return clip;
}

/// The tone's frequency from the upward zero crossings of the middle half of a 16-bit mono
/// clip, away from the stretcher's start and end.
double DominantFrequency(const WaveClip &clip) {
    const auto *samples = reinterpret_cast<const int16_t *>(clip.data.constData());
    const qsizetype count = clip.data.size() / 2;
    // Only the middle half is counted. A 1 s tone gives 16000 samples, so samples 4000 to 12000
    // are used.
    const qsizetype from = count / 4, to = 3 * count / 4;
    int crossings = 0;
    for (qsizetype i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    // At 440 Hz the 8000 samples hold about 220 upward crossings: 220 × 16000 / 8000 = 440.
    return crossings * 16000.0 / static_cast<double>(to - from);
}

} // namespace

TEST(ClipTempo, LengthScalesWithTheTempoAndThePitchStays) {
    const WaveClip tone = Tone(440, 1.0, 1, 16);
    EXPECT_NEAR(DominantFrequency(tone), 440, 5);
    // Step 0 is normal tempo, which StretchClip returns unchanged, so the loop starts at 1.
    for (int step = 1; step < SpeechRate::StepCount; ++step) {
        const double tempo = SpeechRate::Tempo(step);
        const WaveClip faster = StretchClip(tone, tempo);
        // Length and pitch each get 3 %. At tempo 2 the clip must last 500 ms ± 15.
        EXPECT_NEAR(faster.DurationMs(), 1000 / tempo, 1000 / tempo * 0.03) << tempo;
        EXPECT_NEAR(DominantFrequency(faster), 440, 440 * 0.03) << tempo;
        // The stretched data must end on a whole frame.
        EXPECT_EQ(faster.data.size() % faster.format.blockAlign, 0);
    }
}

TEST(ClipTempo, EightBitStereoKeepsItsFormat) {
    const WaveClip tone = Tone(300, 0.5, 2, 8);
    const WaveClip faster = StretchClip(tone, 2.0);
    EXPECT_EQ(faster.format.channels, 2);
    EXPECT_EQ(faster.format.bitsPerSample, 8);
    EXPECT_NEAR(faster.DurationMs(), 250, 250 * 0.03);
}

// Unchanged data is expected at tempo 1.0, for 24-bit samples and for a tempo of 50.
TEST(ClipTempo, NormalTempoAndUnplayableClipsAreLeftAlone) {
    const WaveClip tone = Tone(440, 0.2, 1, 16);
    EXPECT_EQ(StretchClip(tone, 1.0).data, tone.data);
    WaveClip odd = tone;
    odd.format.bitsPerSample = 24;
    EXPECT_EQ(StretchClip(odd, 2.0).data, odd.data);
    EXPECT_EQ(StretchClip(tone, 50.0).data, tone.data);
}

TEST(ClipTempo, TheCacheKeepsClipsStretchedToItsTempo) {
    const QString path = QDir(QStringLiteral(ZIDODI_CLIP_DIR)).filePath(QStringLiteral("pb.wav"));
    ClipCache cache;
    WaveClip normal, fast, again;
    QString error;
    ASSERT_EQ(cache.Read(path, normal, error), WaveOk) << error.toStdString();
    cache.SetTempo(2.0);
    ASSERT_EQ(cache.Read(path, fast, error), WaveOk);
    EXPECT_NEAR(fast.DurationMs(), normal.DurationMs() / 2, normal.DurationMs() * 0.03);
    // A second read at the same tempo gives the same bytes as the first stretched read.
    ASSERT_EQ(cache.Read(path, again, error), WaveOk);
    EXPECT_EQ(again.data, fast.data);
    cache.SetTempo(1.0);
    ASSERT_EQ(cache.Read(path, again, error), WaveOk);
    EXPECT_EQ(again.data, normal.data);
}

TEST(SpeechRate, StepsHaveTemposAndNames) {
    EXPECT_EQ(SpeechRate::Tempo(0), 1.0);
    EXPECT_EQ(SpeechRate::Tempo(4), 2.0);
    // Step 9 gives tempo 1.0, the same as normal.
    EXPECT_EQ(SpeechRate::Tempo(9), 1.0);
    EXPECT_EQ(SpeechRate::Name(0), "normal");
    EXPECT_EQ(SpeechRate::Name(1), "1,25 vezes");
    EXPECT_EQ(SpeechRate::Name(4), "2 vezes");
    EXPECT_EQ(SpeechRate::Name(5), "2,5 vezes");
}
