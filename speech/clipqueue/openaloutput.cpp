/*
 * Drives OpenAL for the clip outputs: one device and context, opened once for the process, back
 * every output; Create fails without them, and each output owns one source whose single buffer
 * Load replaces.
 */
#include "openaloutput.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace {

// The process's one device and context, opened on first need and closed at exit. With no
// sound hardware alcOpenDevice gives null; every output is refused then.
class SoundDevice {
public:
    SoundDevice() {
        m_device = alcOpenDevice(nullptr);
        if (!m_device)
            return;
        // If the context cannot be made or made current, Close releases the device as well, so
        // IsOpen, which checks only the context, reports false.
        m_context = alcCreateContext(m_device, nullptr);
        if (!m_context || !alcMakeContextCurrent(m_context)) {
            Close();
            return;
        }
    }
    ~SoundDevice() { Close(); }
    SoundDevice(const SoundDevice &) = delete;
    SoundDevice &operator=(const SoundDevice &) = delete;

    bool IsOpen() const { return m_context != nullptr; }

private:
    void Close() {
        if (m_context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_context);
            m_context = nullptr;
        }
        if (m_device) {
            alcCloseDevice(m_device);
            m_device = nullptr;
        }
    }

    ALCdevice *m_device = nullptr;
    ALCcontext *m_context = nullptr;
};

// A function-local static: opened on the first call and closed by its destructor at exit.
SoundDevice &Device() {
    static SoundDevice device;
    return device;
}

// Only a channel count of 1 picks mono and only 8 bits picks 8-bit; every other value maps to
// stereo or 16-bit.
ALenum AlFormat(const WaveFormat &format) {
    if (format.channels == 1)
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Create() {
    if (!Device().IsOpen())
        return nullptr;
    // Clears any stale error so the check below sees only alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(source));
}

OpenAlOutput::~OpenAlOutput() {
    DropBuffer();
    alDeleteSources(1, &m_source);
}

void OpenAlOutput::DropBuffer() {
    // A buffer still attached to a source cannot be deleted, so the source is stopped and detached
    // first.
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    if (m_buffer) {
        alDeleteBuffers(1, &m_buffer);
        m_buffer = 0;
    }
}

bool OpenAlOutput::Load(const WaveClip &clip, QString &error) {
    DropBuffer();
    if (!IsPlayableFormat(clip.format, &error))
        return false;
    // OpenAL takes whole sample frames only; a torn last frame is left out.
    const qsizetype bytes = clip.data.size() - clip.data.size() % clip.format.blockAlign;
    alGetError();
    alGenBuffers(1, &m_buffer);
    alBufferData(m_buffer, AlFormat(clip.format), clip.data.constData(),
                 static_cast<ALsizei>(bytes), static_cast<ALsizei>(clip.format.samplesPerSec));
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
    // One check covers buffer creation, upload and attach; on failure the half-made buffer is
    // dropped.
    if (const ALenum code = alGetError(); code != AL_NO_ERROR) {
        error = QStringLiteral("OpenAL error 0x%1").arg(code, 0, 16);
        DropBuffer();
        return false;
    }
    return true;
}

void OpenAlOutput::Play() {
    alSourcePlay(m_source);
}

void OpenAlOutput::Stop() {
    alSourceStop(m_source);
    alSourceRewind(m_source);
}

bool OpenAlOutput::Sounding() const {
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
