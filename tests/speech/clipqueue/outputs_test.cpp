/*
 * Runs one check on each audio output: a second of silence loads, sounds after Play, stops after
 * Stop and sounds again. A float clip is then refused with a message and leaves nothing sounding.
 * The silent output also ends an empty clip at once, the OpenAL output is skipped where it cannot
 * open, and ZIDODI_AUDIO set to null makes the factory build the silent output.
 */
#include "audiooutputfactory.h"
#include "openaloutput.h"
#include "silentoutput.h"

#include <gtest/gtest.h>

namespace {

// A second of 16 kHz mono 16-bit silence: long enough to still sound when asked.
WaveClip SecondOfSilence() {
    WaveClip clip;
    clip.format = {1, 1, 16000, 32000, 2, 16, {}};
    // 32000 zero bytes are 16000 two-byte samples, which is one second at the stated 32000 bytes
    // per second.
    clip.data = QByteArray(32000, '\0');
    return clip;
}

void PlaysStopsAndRefuses(AudioOutput &output) {
    QString error;
    ASSERT_TRUE(output.Load(SecondOfSilence(), error)) << error.toStdString();
    EXPECT_FALSE(output.Sounding());
    output.Play();
    EXPECT_TRUE(output.Sounding());
    output.Stop();
    EXPECT_FALSE(output.Sounding());
    output.Play();
    EXPECT_TRUE(output.Sounding());
    WaveClip floats = SecondOfSilence();
    floats.format = {3, 1, 16000, 64000, 4, 32, {}};
    EXPECT_FALSE(output.Load(floats, error));
    EXPECT_FALSE(error.isEmpty());
    // The clip loaded before was still sounding, so a refused load must leave the output quiet as
    // well.
    EXPECT_FALSE(output.Sounding());
}

} // namespace

TEST(AudioOutputs, SilentOutputTakesTheClipsTime) {
    SilentOutput output;
    PlaysStopsAndRefuses(output);
    QString error;
    ASSERT_TRUE(output.Load(WaveClip{SecondOfSilence().format, {}}, error));
    output.Play();
    EXPECT_FALSE(output.Sounding()); // an empty clip is over at once
}

TEST(AudioOutputs, OpenAlOutputOnTheNullDevice) {
    auto output = OpenAlOutput::Create();
    if (!output)
        GTEST_SKIP() << "OpenAL has no null device here";
    PlaysStopsAndRefuses(*output);
}

TEST(AudioOutputs, ZidodiAudioNullForcesTheSilentOutput) {
    qputenv("ZIDODI_AUDIO", "null");
    const auto output = CreateAudioOutput();
    qunsetenv("ZIDODI_AUDIO");
    EXPECT_NE(dynamic_cast<SilentOutput *>(output.get()), nullptr);
}
