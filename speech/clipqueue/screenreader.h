#pragma once

#include <QString>

/// The outside screen reader that speaks texts for which there are no clips. The programs
/// use speech-dispatcher; with no reader running, texts simply go nowhere.
class ScreenReader {
public:
    virtual ~ScreenReader() = default;

    /// Hands a text over to be spoken; returns at once and never fails loudly.
    virtual void Speak(const QString &text) = 0;
};
