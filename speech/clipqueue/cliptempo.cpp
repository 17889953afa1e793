// Tempo change by SoundTouch's time-domain stretching (WSOLA): it shortens speech by
// dropping whole pitch periods, so the voice keeps its pitch and stays clear at 2x, and it
// costs a few milliseconds per clip, once, when the clip is loaded.
#include "cliptempo.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

// The build stops unless SoundTouch takes float samples, because the float vectors below are
// handed to it as they are.
static_assert(std::is_same_v<soundtouch::SAMPLETYPE, float>,
              "the clips are stretched as float samples");

namespace {

// Turns PCM bytes into interleaved samples in -1 .. 1; 8-bit bytes are unsigned around 128, so
// byte 0 gives -1 and 255 gives 127/128.
std::vector<float> ToFloat(const WaveClip &clip) {
    const QByteArray &data = clip.data;
    std::vector<float> samples;
    if (clip.format.bitsPerSample == 8) {
        samples.reserve(data.size());
        for (char byte : data)
            samples.push_back((static_cast<unsigned char>(byte) - 128) / 128.0f);
    } else {
        samples.reserve(data.size() / 2);
        // Any other depth is read as little-endian 16-bit pairs, and a lone last byte is dropped;
        // bytes 0x00, 0x80 make -32768, giving -1.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            const auto low = static_cast<unsigned char>(data[i]);
            const auto high = static_cast<unsigned char>(data[i + 1]);
            samples.push_back(static_cast<std::int16_t>(low | (high << 8)) / 32768.0f);
        }
    }
    return samples;
}

// The reverse of ToFloat, clamping first so that a stretched peak past full scale cannot wrap
// around.
QByteArray FromFloat(const std::vector<float> &samples, int bitsPerSample) {
    QByteArray data;
    data.reserve(static_cast<qsizetype>(samples.size()) * (bitsPerSample / 8));
    for (float sample : samples) {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        if (bitsPerSample == 8) {
            // Scaled by 127 around 128, so 1 gives 255 and -1 gives 1.
            data.append(static_cast<char>(std::lround(clamped * 127.0f) + 128));
        } else {
            const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
            data.append(static_cast<char>(value & 0xFF));
            data.append(static_cast<char>((value >> 8) & 0xFF));
        }
    }
    return data;
}

} // namespace

// Returns the clip itself for tempo 1, tempos outside 0.5 .. 4, formats the outputs refuse and
// empty clips; otherwise the whole clip goes through SoundTouch at once.
WaveClip StretchClip(const WaveClip &clip, double tempo) {
    if (tempo == 1.0 || tempo < 0.5 || tempo > 4.0 || !IsPlayableFormat(clip.format) ||
        clip.data.isEmpty())
        return clip;
    const int channels = clip.format.channels;
    const std::vector<float> input = ToFloat(clip);
    const auto frames = static_cast<unsigned>(input.size() / channels);

    soundtouch::SoundTouch stretcher;
    stretcher.setSampleRate(clip.format.samplesPerSec);
    stretcher.setChannels(static_cast<unsigned>(channels));
    stretcher.setTempo(tempo);
    stretcher.putSamples(input.data(), frames);
    stretcher.flush();

    // numSamples counts frames, so the buffer holds that many times the channel count;
    // receiveSamples reports how many frames it really filled.
    std::vector<float> output(stretcher.numSamples() * channels);
    const unsigned received =
        stretcher.receiveSamples(output.data(), static_cast<unsigned>(output.size() / channels));
    output.resize(static_cast<std::size_t>(received) * channels);
    // flush() pads the end with silence; keep no more than the tempo asks for.
    const auto wanted = static_cast<std::size_t>(std::lround(frames / tempo)) * channels;
    // For 22050 frames at tempo 2 this keeps 11025 frames, times the channel count.
    if (output.size() > wanted)
        output.resize(wanted);

    WaveClip stretched;
    stretched.format = clip.format;
    stretched.data = FromFloat(output, clip.format.bitsPerSample);
    return stretched;
}
