#pragma once

#include "waveclip.h"

#include <QDateTime>
#include <QHash>
#include <QString>

/// Decoded clips kept after their first use, so that a clip said again starts without
/// reading its file. A file that changed since (size or time) is read again. Clips are kept
/// already stretched to the speech tempo, so a faster voice costs nothing when said.
class ClipCache {
public:
    /// Whether clips are kept at all; when off every Read goes to the file.
    bool Enabled = true;

    /// The tempo clips are said at (1 = as recorded, 2 = twice as fast, same pitch).
    double Tempo() const { return m_tempo; }
    /// Changes the tempo; the clips kept at the old one are forgotten.
    void SetTempo(double tempo);

    /// Reads the wave file at path (or takes it from memory) into clip. Returns WaveOk or the
    /// wave reader's code, with its message in error; failures are not kept.
    int Read(const QString &path, WaveClip &clip, QString &error);

    /// Forgets every kept clip.
    void Clear() { m_clips.clear(); }

private:
    struct Entry {
        qint64 size = 0;
        QDateTime modified;
        WaveClip clip;
    };
    QHash<QString, Entry> m_clips;
    double m_tempo = 1.0;
};
