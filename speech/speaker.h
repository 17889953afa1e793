#pragma once

#include <QString>

/// Where spoken output goes: clip sequences for the clip queue, plain texts for the screen
/// reader. The programs use the real queue; tests record what they are asked to say.
class Speaker {
public:
    virtual ~Speaker() = default;

    /// Queues a clip sequence (clip file names separated by single blanks). An interruptible
    /// sequence may be cut by a newer one; a protected one always plays to its end.
    virtual void Say(const QString &clips, bool interruptible) = 0;

    /// Plays one clip at once, outside the queue, cutting whatever clip sounds now.
    virtual void SayNow(const QString &clip) = 0;

    /// Hands a text that has no clips to the screen reader, when one is running.
    virtual void SayText(const QString &text) = 0;

    /// Whether a clip sounds now or clips wait to be played.
    virtual bool Sounding() const { return false; }
};
