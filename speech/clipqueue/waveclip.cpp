/*
 * Checks a decoded wave format against what the audio output accepts, and derives a clip's length
 * from the format's byte rate.
 */
#include "waveclip.h"

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

// An extensible format is PCM when its sub-format GUID starts with the PCM tag; the GUID
// sits 6 bytes into the 22 extra bytes.
bool IsExtensiblePcm(const WaveFormat &format) {
    if (format.extra.size() < 22)
        return false;
    const auto low = static_cast<uint8_t>(format.extra[6]);
    const auto high = static_cast<uint8_t>(format.extra[7]);
    return (low | high << 8) == kPcm;
}

} // namespace

double WaveClip::DurationMs() const {
    if (format.avgBytesPerSec == 0)
        return 0;
    // For 16-bit stereo at 44100 Hz, avgBytesPerSec is 176400, so 176400 data bytes give 1000 ms.
    return 1000.0 * static_cast<double>(data.size()) / format.avgBytesPerSec;
}

bool IsPlayableFormat(const WaveFormat &format, QString *error) {
    QString why;
    // The checks run in order and only the first refusal is reported. For 16-bit stereo the last
    // check needs blockAlign 4 and avgBytesPerSec four times the sample rate.
    if (format.formatTag != kPcm && !(format.formatTag == kExtensible && IsExtensiblePcm(format)))
        why = QStringLiteral("not PCM (format tag %1)").arg(format.formatTag);
    else if (format.channels != 1 && format.channels != 2)
        why = QStringLiteral("%1 channels").arg(format.channels);
    else if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        why = QStringLiteral("%1 bits per sample").arg(format.bitsPerSample);
    else if (format.samplesPerSec < 1000 || format.samplesPerSec > 192000)
        why = QStringLiteral("sample rate %1").arg(format.samplesPerSec);
    else if (format.blockAlign != format.channels * format.bitsPerSample / 8 ||
             format.avgBytesPerSec != format.samplesPerSec * format.blockAlign)
        why = QStringLiteral("block size and byte rate disagree with the format");
    // An accepted format writes an empty string to error, which clears any earlier reason.
    if (error)
        *error = why;
    return why.isEmpty();
}
