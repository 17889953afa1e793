#pragma once

#include "audiooutput.h"

#include <QElapsedTimer>

/// An output that plays nothing but takes each clip's real duration, so that the queue keeps
/// its timing on machines without a sound card.
class SilentOutput : public AudioOutput {
public:
    /// Keeps the clip's duration; refuses what no real output could play either.
    bool Load(const WaveClip &clip, QString &error) override;
    /// Starts counting; a clip that has ended or was stopped starts again from its start.
    void Play() override;
    /// Stops and goes back to the start.
    void Stop() override;
    /// True until the clip's duration has passed since Play.
    bool Sounding() const override;

private:
    qint64 m_durationNs = 0;
    QElapsedTimer m_started;
    bool m_playing = false;
};
