#pragma once

#include "waveclip.h"

#include <QFile>
#include <QString>

/// Result codes of the wave file functions.
enum WaveResult : int {
    WaveOk = 0,
    WaveNoMemory = 0xE000,   ///< "Error allocating memory for the wave file"
    WaveCannotOpen = 0xE100, ///< "Cannot open wave file"
    WaveNotWave = 0xE101,    ///< "Not a valid wave file"
    WaveCannotRead = 0xE102, ///< "Cannot read the wave file"
    WaveCorrupt = 0xE103,    ///< "Corrupt wave file"
};

/// The largest data chunk read into memory; the clips are a few seconds long, so anything
/// bigger is refused as too large rather than allocated.
constexpr qint64 kMaxWaveDataBytes = 64 * 1024 * 1024;

/// A RIFF/WAVE file being read: OpenWave fills it, StartWaveData finds the samples,
/// ReadWaveData copies them, CloseWave ends it. Works on files and on Qt resources (":/...").
struct WaveFile {
    QFile file;          ///< the open file (or resource)
    WaveFormat format;   ///< the format chunk, after OpenWave
    qint64 limit = 0;    ///< end of the RIFF chunk, never past the end of the file
    qint64 dataSize = 0; ///< size of the data chunk, after StartWaveData
    qint64 dataLeft = 0; ///< bytes of the data chunk not read yet
    QString error;       ///< the message of the last failure
};

/// Opens a RIFF/WAVE file and reads its format chunk (with or without extra bytes).
/// On failure the file is closed again and the message is in wave.error.
int OpenWave(const QString &fileName, WaveFile &wave);

/// Finds the data chunk (searching from the start of the RIFF form) and sets dataSize,
/// the clip length in bytes. A data chunk that claims more bytes than the file holds is corrupt.
int StartWaveData(WaveFile &wave);

/// Copies min(size, bytes left in the data chunk) bytes to dest; copied tells how many.
int ReadWaveData(WaveFile &wave, qint64 size, char *dest, qint64 &copied);

/// Closes the file and forgets the format.
void CloseWave(WaveFile &wave);

/// Reads a whole wave file into a clip: OpenWave, StartWaveData, ReadWaveData, CloseWave.
/// Returns WaveOk or the failing step's code, with its message in error.
int ReadWaveClip(const QString &fileName, WaveClip &clip, QString &error);
