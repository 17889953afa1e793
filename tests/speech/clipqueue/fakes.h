#pragma once

#include "audiooutput.h"
#include "eventpump.h"
#include "handticker.h"
#include "screenreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

/// An output whose clip sounds from Play until the test ends it.
class FakeOutput : public AudioOutput {
public:
    bool Load(const WaveClip &clip, QString &) override {
        sounding = false;
        loadedBytes = clip.data.size();
        return true;
    }
    void Play() override { sounding = true; }
    void Stop() override { sounding = false; }
    bool Sounding() const override { return sounding; }

    bool sounding = false;
    qsizetype loadedBytes = -1;
};

/// Each wait of the queue runs the next scripted step, standing for a key handler or a
/// timer that runs inside the wait. With no steps left a wait lets the clip end and ticks.
class ScriptedPump : public EventPump {
public:
    ScriptedPump(FakeOutput &output, HandTicker &ticker) : m_output(output), m_ticker(ticker) {}

    void ProcessOnce() override {
        if (++waits > 10000) {
            ADD_FAILURE() << "the queue kept waiting";
            std::abort();
        }
        if (!steps.empty()) {
            const auto step = steps.front();
            steps.pop_front();
            step();
            return;
        }
        EndClip();
    }

    /// The sounding clip ends and the next poll notices.
    void EndClip() {
        m_output.sounding = false;
        m_ticker.Fire();
    }

    std::deque<std::function<void()>> steps;
    int waits = 0;

private:
    FakeOutput &m_output;
    HandTicker &m_ticker;
};

/// Remembers what it was asked to speak.
class RecordingReader : public ScreenReader {
public:
    void Speak(const QString &text) override { spoken << text; }
    QStringList spoken;
};

/// A whole RIFF/WAVE file of 16 kHz mono 16-bit PCM with the given number of data bytes.
QByteArray PcmWave(int dataBytes);

/// A RIFF chunk: id, little-endian size, body, and a pad byte when the size is odd.
QByteArray Chunk(const char *id, const QByteArray &body);

/// A RIFF/WAVE file made of the given chunks.
QByteArray RiffWave(const QByteArray &chunks);

/// The 16-byte PCM format of 16 kHz mono 16-bit.
QByteArray PcmFormat(uint16_t formatTag = 1);

/// Writes bytes to a file, creating or replacing it.
void WriteFile(const QString &path, const QByteArray &bytes);

/// The lines of a speech log without their time field ("play E4.wav").
QStringList LogEvents(const QString &path);
