#pragma once

#include "audiooutput.h"

#include <memory>

/// Plays clips through OpenAL: one source and one buffer per output, on a device and context
/// shared by the whole process and opened on first need.
class OpenAlOutput : public AudioOutput {
public:
    /// An output on the default device, or null when no device opens (no sound card).
    static std::unique_ptr<OpenAlOutput> Create();
    ~OpenAlOutput() override;

    /// Copies the clip into a new OpenAL buffer on the source.
    bool Load(const WaveClip &clip, QString &error) override;
    /// Starts the source; a stopped or finished source starts from the beginning.
    void Play() override;
    /// Stops the source and rewinds it.
    void Stop() override;
    /// Whether the source is in the playing state.
    bool Sounding() const override;

private:
    explicit OpenAlOutput(unsigned source) : m_source(source) {}
    void DropBuffer();

    unsigned m_source = 0;
    unsigned m_buffer = 0;
};
