/*
 * Fakes playback: Load keeps the clip's duration, Play starts a clock, and Sounding holds until
 * that duration passes.
 */
#include "silentoutput.h"

bool SilentOutput::Load(const WaveClip &clip, QString &error) {
    Stop();
    m_durationNs = 0;
    if (!IsPlayableFormat(clip.format, &error))
        return false;
    m_durationNs = static_cast<qint64>(clip.DurationMs() * 1e6);
    return true;
}

void SilentOutput::Play() {
    // A second Play in mid-clip keeps the original start time.
    if (Sounding())
        return;
    m_started.start();
    m_playing = true;
}

void SilentOutput::Stop() {
    m_playing = false;
}

bool SilentOutput::Sounding() const {
    return m_playing && m_started.nsecsElapsed() < m_durationNs;
}
