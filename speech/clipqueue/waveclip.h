#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

/// The format block of a wave file: the 16-byte PCM format, then the extra bytes that
/// formats other than plain PCM carry.
struct WaveFormat {
    uint16_t formatTag = 0;      ///< 1 = PCM, 0xFFFE = extensible
    uint16_t channels = 0;       ///< 1 mono, 2 stereo
    uint32_t samplesPerSec = 0;  ///< sample frames per second
    uint32_t avgBytesPerSec = 0; ///< bytes per second of sound
    uint16_t blockAlign = 0;     ///< bytes per sample frame (all channels)
    uint16_t bitsPerSample = 0;  ///< bits per sample of one channel
    QByteArray extra;            ///< the extra bytes (empty for PCM)
};

/// One decoded clip: its format and its sample data.
struct WaveClip {
    WaveFormat format; ///< how the samples are laid out
    QByteArray data;   ///< the samples, as the data chunk holds them

    /// How long the clip sounds, in milliseconds (0 when the format says nothing sensible).
    double DurationMs() const;
};

/// Whether an audio output can play this format: PCM (plain or extensible), 8 or 16 bits,
/// mono or stereo, a sample rate and block size that agree. On refusal, why goes to error.
bool IsPlayableFormat(const WaveFormat &format, QString *error = nullptr);
