/*
 * Reads wave clips through a per-path memory cache checked against file size and modification
 * time, stretching each to the current tempo before keeping it; a tempo change empties the cache.
 */
#include "clipcache.h"

#include "cliptempo.h"
#include "wavefiles.h"

#include <QFileInfo>

int ClipCache::Read(const QString &path, WaveClip &clip, QString &error) {
    const QFileInfo info(path);
    if (Enabled) {
        const auto kept = m_clips.constFind(path);
        if (kept != m_clips.constEnd() && kept->size == info.size() &&
            kept->modified == info.lastModified()) {
            clip = kept->clip;
            return WaveOk;
        }
    }
    const int result = ReadWaveClip(path, clip, error);
    if (result == WaveOk)
        clip = StretchClip(clip, m_tempo);
    if (result == WaveOk && Enabled)
        m_clips.insert(path, Entry{info.size(), info.lastModified(), clip});
    else
        m_clips.remove(path);
    return result;
}

void ClipCache::SetTempo(double tempo) {
    if (tempo == m_tempo)
        return;
    m_tempo = tempo;
    m_clips.clear();
}
