#pragma once

#include "screenreader.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <libspeechd.h>
#include <mutex>
#include <thread>

/// Texts spoken by speech-dispatcher in Brazilian Portuguese. Connecting and talking to the
/// daemon happen on a worker thread of this object, so the window never waits for a slow or
/// absent daemon; when none answers, texts are dropped and the next text tries again. Texts
/// are spoken at the screen reader's own priority, so that neither cuts the other: each waits
/// for the words being spoken, whoever's they are.
class SpeechDispatcherReader : public ScreenReader {
public:
    /// Starts the worker; nothing connects before the first text.
    SpeechDispatcherReader();
    /// Hands over the texts still waiting, then stops the worker and closes the connection.
    ~SpeechDispatcherReader() override;
    SpeechDispatcherReader(const SpeechDispatcherReader &) = delete;
    SpeechDispatcherReader &operator=(const SpeechDispatcherReader &) = delete;

    /// Hands the text to the worker and returns at once.
    void Speak(const QString &text) override;

    /// Waits until the worker has handed over (or dropped) every text given so far. For tests.
    void WaitUntilIdle();

private:
    void Run();
    bool Connect();
    void Disconnect();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_texts;
    bool m_working = false;
    bool m_stopping = false;
    SPDConnection *m_connection = nullptr; ///< used by the worker only
    std::thread m_worker;
};
