/*
 * Reads RIFF/WAVE files in steps that share one WaveFile. OpenWave checks the RIFF header and
 * reads the format chunk, StartWaveData seeks to the data chunk's samples, ReadWaveData copies
 * them out in pieces, and CloseWave resets everything. Chunks are found by walking their headers
 * from the start of the RIFF form, up to the limit that OpenWave sets. Each failure returns a
 * WaveResult code and leaves its message in wave.error; ReadWaveClip runs the whole sequence to
 * load a clip into memory.
 */
#include "wavefiles.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr qint64 kChunkHeader = 8;
constexpr qint64 kRiffHeader = 12; // "RIFF", size, "WAVE"
constexpr qint64 kPcmFormatBytes = 16;
constexpr uint16_t kPcmTag = 1;

// Puts the message for a failure code into wave.error and returns the code, so callers can fail in
// one statement; an unknown code reads as corrupt.
int Fail(WaveFile &wave, int code) {
    switch (code) {
    case WaveNoMemory:
        wave.error = QStringLiteral("Error allocating memory for the wave file");
        break;
    case WaveCannotOpen:
        wave.error = QStringLiteral("Cannot open wave file");
        break;
    case WaveNotWave:
        wave.error = QStringLiteral("Not a valid wave file");
        break;
    case WaveCannotRead:
        wave.error = QStringLiteral("Cannot read the wave file");
        break;
    default:
        wave.error = QStringLiteral("Corrupt wave file");
        break;
    }
    return code;
}

// Opening failures leave nothing behind, as if the file had never been opened.
int FailOpen(WaveFile &wave, int code) {
    const int result = Fail(wave, code);
    CloseWave(wave);
    return result;
}

bool ReadExactly(QFile &file, char *dest, qint64 size) {
    return file.read(dest, size) == size;
}

uint16_t Le16(const char *p) {
    return qFromLittleEndian<uint16_t>(p);
}
uint32_t Le32(const char *p) {
    return qFromLittleEndian<uint32_t>(p);
}

struct Chunk {
    qint64 dataOffset = 0;
    qint64 size = 0;
};

enum class Found { Yes, No, PastEnd };

// Walks the chunks from offset up to the RIFF limit looking for id. A chunk whose size runs
// past the end of the file is a lie that must not be believed (PastEnd).
Found FindChunk(WaveFile &wave, qint64 offset, const char *id, Chunk &chunk) {
    // The loop stops once a full 8-byte header no longer fits before the limit, so a truncated
    // trailing header counts as not found.
    while (offset + kChunkHeader <= wave.limit) {
        char header[kChunkHeader];
        if (!wave.file.seek(offset) || !ReadExactly(wave.file, header, kChunkHeader))
            return Found::No;
        const qint64 size = Le32(header + 4);
        const qint64 dataOffset = offset + kChunkHeader;
        if (std::memcmp(header, id, 4) == 0) {
            // This is checked against the real file size rather than the limit, so a chunk
            // reaching past an overstated RIFF size is still accepted when its bytes exist.
            if (dataOffset + size > wave.file.size())
                return Found::PastEnd;
            chunk = {dataOffset, size};
            return Found::Yes;
        }
        // A 7-byte chunk at offset 12 is followed by the next header at 12 + 8 + 7 + 1 = 28.
        offset = dataOffset + size + (size & 1); // chunks are padded to an even size
    }
    return Found::No;
}

} // namespace

int OpenWave(const QString &fileName, WaveFile &wave) {
    CloseWave(wave);
    wave.error.clear();
    wave.file.setFileName(fileName);
    if (!wave.file.open(QIODevice::ReadOnly))
        return FailOpen(wave, WaveCannotOpen);

    char riff[kRiffHeader];
    if (!ReadExactly(wave.file, riff, kRiffHeader) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return FailOpen(wave, WaveNotWave);
    // Some writers leave the RIFF size too large; the chunks inside are checked one by one.
    wave.limit = std::min<qint64>(kChunkHeader + Le32(riff + 4), wave.file.size());

    // The format chunk may sit anywhere among the chunks. A missing one means the file is not a
    // wave file; one that lies about its size means it is corrupt.
    Chunk fmt;
    switch (FindChunk(wave, kRiffHeader, "fmt ", fmt)) {
    case Found::No:
        return FailOpen(wave, WaveNotWave);
    case Found::PastEnd:
        return FailOpen(wave, WaveCorrupt);
    case Found::Yes:
        break;
    }
    if (fmt.size < kPcmFormatBytes)
        return FailOpen(wave, WaveNotWave);

    char pcm[kPcmFormatBytes];
    if (!wave.file.seek(fmt.dataOffset) || !ReadExactly(wave.file, pcm, kPcmFormatBytes))
        return FailOpen(wave, WaveCannotRead);
    WaveFormat &format = wave.format;
    format.formatTag = Le16(pcm);
    format.channels = Le16(pcm + 2);
    format.samplesPerSec = Le32(pcm + 4);
    format.avgBytesPerSec = Le32(pcm + 8);
    format.blockAlign = Le16(pcm + 12);
    format.bitsPerSample = Le16(pcm + 14);

    // Plain PCM has no extra bytes even when its chunk carries the count; others must have it.
    if (format.formatTag != kPcmTag) {
        char count[2];
        if (fmt.size < kPcmFormatBytes + 2)
            return FailOpen(wave, WaveCorrupt);
        if (!ReadExactly(wave.file, count, 2))
            return FailOpen(wave, WaveCannotRead);
        const qint64 extra = Le16(count);
        // An extensible header with 22 extra bytes needs a format chunk of at least 16 + 2 + 22 =
        // 40 bytes.
        if (kPcmFormatBytes + 2 + extra > fmt.size)
            return FailOpen(wave, WaveCorrupt);
        format.extra.resize(extra);
        if (!ReadExactly(wave.file, format.extra.data(), extra))
            return FailOpen(wave, WaveCannotRead);
    }
    return WaveOk;
}

// Needs a WaveFile opened by OpenWave. Failures here leave the file open for the caller to close.
int StartWaveData(WaveFile &wave) {
    Chunk data;
    switch (FindChunk(wave, kRiffHeader, "data", data)) {
    case Found::No:
    case Found::PastEnd:
        return Fail(wave, WaveCorrupt);
    case Found::Yes:
        break;
    }
    // This refusal comes before any buffer is sized, so ReadWaveClip never allocates for an
    // oversized chunk.
    if (data.size > kMaxWaveDataBytes)
        return Fail(wave, WaveNoMemory);
    if (!wave.file.seek(data.dataOffset))
        return Fail(wave, WaveCannotRead);
    wave.dataSize = data.size;
    wave.dataLeft = data.size;
    return WaveOk;
}

int ReadWaveData(WaveFile &wave, qint64 size, char *dest, qint64 &copied) {
    copied = 0;
    // A negative request reads nothing, and no request reads past the end of the data chunk.
    const qint64 wanted = std::min(std::max<qint64>(size, 0), wave.dataLeft);
    while (copied < wanted) {
        const qint64 got = wave.file.read(dest + copied, wanted - copied);
        if (got < 0) {
            wave.error = QStringLiteral("Cannot read wave file");
            return WaveCannotRead;
        }
        if (got == 0)
            return Fail(wave, WaveCorrupt);
        copied += got;
        wave.dataLeft -= got;
    }
    return WaveOk;
}

void CloseWave(WaveFile &wave) {
    wave.file.close();
    wave.format = {};
    wave.limit = wave.dataSize = wave.dataLeft = 0;
}

// Each step runs only when the previous one returned WaveOk, and the file is closed on every path.
int ReadWaveClip(const QString &fileName, WaveClip &clip, QString &error) {
    WaveFile wave;
    int result = OpenWave(fileName, wave);
    if (result == WaveOk)
        result = StartWaveData(wave);
    if (result == WaveOk) {
        clip.format = wave.format;
        clip.data.resize(wave.dataSize);
        qint64 copied = 0;
        result = ReadWaveData(wave, wave.dataSize, clip.data.data(), copied);
    }
    error = wave.error;
    CloseWave(wave);
    // On failure the clip is emptied, so a caller never gets a partly read clip.
    if (result != WaveOk)
        clip = {};
    return result;
}
