#pragma once

#include "waveclip.h"

#include <QString>

/// Where one clip at a time sounds: load a PCM clip, play it once, stop and rewind it, and
/// tell whether it still sounds. The programs use OpenAL or the silent output; tests a fake.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Replaces the loaded clip (stopping the old one). False, with the reason in error, when
    /// the clip cannot be played; nothing is loaded then.
    virtual bool Load(const WaveClip &clip, QString &error) = 0;

    /// Starts the loaded clip from its current position, once.
    virtual void Play() = 0;

    /// Stops the clip and sets its position back to the start.
    virtual void Stop() = 0;

    /// Whether the clip is still sounding.
    virtual bool Sounding() const = 0;
};
