#include "textafterclips.h"

TextAfterClips::TextAfterClips(Speaker &speaker) : m_speaker(speaker) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TextAfterClips::HandOverWhenSilent);
}

void TextAfterClips::SayText(const QString &text) {
    m_waiting.append(text);
    HandOverWhenSilent();
}

void TextAfterClips::Clear() {
    m_waiting.clear();
    m_poll.stop();
}

void TextAfterClips::HandOverWhenSilent() {
    if (m_speaker.Sounding()) {
        m_poll.start();
        return;
    }
    m_poll.stop();
    // Each text may come back here through the speaker; the list is taken first.
    const QStringList texts = std::exchange(m_waiting, {});
    for (const QString &text : texts)
        m_speaker.SayText(text);
}
