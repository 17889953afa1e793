/*
 * Joins one output and one ticker into a player: LoadFromFile decodes through Cache into the
 * output, Play starts the clip and the tick, and each tick polls Status until silence raises
 * OnStop.
 */
#include "directplay.h"

#include "wavefiles.h"

TDirectPlay::TDirectPlay(std::unique_ptr<AudioOutput> output, std::unique_ptr<Ticker> timer)
    : m_output(std::move(output)), m_timer(std::move(timer)) {
    m_timer->OnTick = [this] { TimerTick(); };
}

bool TDirectPlay::LoadFromFile(const QString &path, QString &error) {
    // Cleared first, so after a failed load Play starts only the tick, which then reports the stop
    // at once.
    m_loaded = false;
    WaveClip clip;
    if (Cache.Read(path, clip, error) != WaveOk)
        return false;
    m_loaded = m_output->Load(clip, error);
    return m_loaded;
}

void TDirectPlay::Play() {
    if (m_loaded)
        m_output->Play();
    m_timer->SetEnabled(true);
}

void TDirectPlay::Stop() {
    m_output->Stop();
}

int TDirectPlay::Status() const {
    return m_output->Sounding() ? 1 : 0;
}

void TDirectPlay::TimerTick() {
    m_timer->SetEnabled(false);
    if (Status() != 0)
        m_timer->SetEnabled(true);
    else if (OnStop)
        OnStop();
}
