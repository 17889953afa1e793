// The WAV reader over any file: a clip it accepts has a sane size and duration, a refusal
// always says why.

#include "fuzzinput.h"
#include "wavefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The reader only opens files, so each input becomes one, private to this process.
    static const QString path = QDir::temp().filePath(
        QStringLiteral("fuzz-wav-%1.wav").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    WaveClip clip;
    QString error;
    const int result = ReadWaveClip(path, clip, error);
    if (result == WaveOk) {
        FUZZ_CHECK(clip.data.size() <= kMaxWaveDataBytes);
        FUZZ_CHECK(clip.data.size() <= static_cast<qsizetype>(size));
        const double duration = clip.DurationMs();
        FUZZ_CHECK(std::isfinite(duration) && duration >= 0);
        QString why;
        if (!IsPlayableFormat(clip.format, &why))
            FUZZ_CHECK(!why.isEmpty());
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
