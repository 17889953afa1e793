#pragma once

#include "speaker.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

/// Hands texts to the screen reader once the clips now sounding have ended, so that a clip
/// ("ola.wav", "convite.wav") and the words that go with it are not heard at the same moment.
class TextAfterClips : public QObject {
    Q_OBJECT
public:
    /// Texts go to `speaker` once it is silent.
    explicit TextAfterClips(Speaker &speaker);

    /// Hands `text` over at once when no clip sounds and no text waits; otherwise after
    /// them, in order.
    void SayText(const QString &text);
    /// Drops the texts still waiting (what they told is over).
    void Clear();

    /// How often the clips are looked at while texts wait, in milliseconds.
    static constexpr int kPollMs = 20;

private:
    void HandOverWhenSilent();

    Speaker &m_speaker;
    QStringList m_waiting;
    QTimer m_poll;
};
