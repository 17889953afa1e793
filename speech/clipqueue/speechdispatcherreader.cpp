#include "speechdispatcherreader.h"

#include <cstdlib>

namespace {

// The daemon speaks one message at a time for all its clients, and the priority decides what
// a newcomer does to the message being spoken. Orca speaks at "message": a "message" waits for
// the one being spoken and is never cut by another, so our texts and the screen reader's words
// are each heard whole, in the order they came. At "text", the default, a text was cut by the
// screen reader's next words (the focus read after a menu or a box closes) and by our own next
// text; at "important" it would cut the screen reader.
constexpr SPDPriority kPriority = SPD_MESSAGE;

} // namespace

SpeechDispatcherReader::SpeechDispatcherReader() : m_worker([this] { Run(); }) {}

SpeechDispatcherReader::~SpeechDispatcherReader() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
    Disconnect();
}

void SpeechDispatcherReader::Speak(const QString &text) {
    {
        std::lock_guard lock(m_mutex);
        m_texts.push_back(text.toUtf8());
    }
    m_wake.notify_all();
}

void SpeechDispatcherReader::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_texts.empty() && !m_working; });
}

void SpeechDispatcherReader::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_texts.empty(); });
        // Texts handed over before the end are still spoken: the last words of a closing
        // window ("Você abandonou a partida") must not be lost with it.
        if (m_texts.empty())
            return;
        const QByteArray text = m_texts.front();
        m_texts.pop_front();
        m_working = true;
        lock.unlock();
        if (Connect() && spd_say(m_connection, kPriority, text.constData()) < 0)
            Disconnect(); // the daemon went away; the next text connects again
        lock.lock();
        m_working = false;
        m_idle.notify_all();
    }
}

bool SpeechDispatcherReader::Connect() {
    if (m_connection)
        return true;
    char *error = nullptr;
    m_connection = spd_open2("zidodi", "speech", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::free(error);
    if (m_connection)
        spd_set_language(m_connection, "pt-BR");
    return m_connection != nullptr;
}

void SpeechDispatcherReader::Disconnect() {
    if (m_connection) {
        spd_close(m_connection);
        m_connection = nullptr;
    }
}
