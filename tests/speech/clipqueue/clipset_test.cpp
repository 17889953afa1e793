/*
 * Checks the installed clip set against ClipVocabulary: each name must lead to a file that reads
 * as 16 kHz mono 16-bit PCM and lasts like one spoken word.
 */
#include "cliplocator.h"
#include "clipvocabulary.h"
#include "wavefiles.h"

#include <gtest/gtest.h>

TEST(ClipSet, EveryClipOfTheVocabularyHasA16kHzMonoFile) {
    const ClipLocator locator({QStringLiteral(ZIDODI_CLIP_DIR)});
    const QStringList names = ClipVocabulary();
    // The groups add up to 195 names, so this sum must change whenever the vocabulary does.
    EXPECT_EQ(names.size(), 12 + 64 + 8 + 6 + 63 + 42);
    for (const QString &name : names) {
        const QString path = locator.Find(name);
        // ASSERT ends the test at the first name that is not found.
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        WaveClip clip;
        QString error;
        ASSERT_EQ(ReadWaveClip(path, clip, error), WaveOk) << name.toStdString();
        EXPECT_EQ(clip.format.formatTag, 1);
        EXPECT_EQ(clip.format.samplesPerSec, 16000u);
        EXPECT_EQ(clip.format.channels, 1);
        EXPECT_EQ(clip.format.bitsPerSample, 16);
        // Trimmed speech is still speech: longer than a tenth of a second, shorter than 3 s.
        EXPECT_GT(clip.DurationMs(), 100) << name.toStdString();
        EXPECT_LT(clip.DurationMs(), 3000) << name.toStdString();
    }
}
