#pragma once

#include "screenreaderprobe.h"
#include "settingsstore.h"

#include <functional>

/// Decides at a program's start whether a screen reader reads it, so that the clips leave to
/// the screen reader what it already reads (the cursor square, typed letters, message boxes).
/// Both programs decide the same way and share the player's answer.
class ScreenReaderDetection {
public:
    /// Asks the player "Você usa um leitor de tela?": true for yes.
    using Question = std::function<bool()>;

    /// Reads and keeps the player's choice in `store`, looks at the desktop through `probe`,
    /// and asks through `question`.
    ScreenReaderDetection(SettingsStore &store, ScreenReaderProbe &probe, Question question)
        : m_store(store), m_probe(probe), m_question(std::move(question)) {}

    /// The player's choice when there is one ("Fala > Leitor de tela" of the game window);
    /// otherwise what the desktop says when it is clear; otherwise the player's answer to the
    /// question, kept as the choice so that it is asked only once.
    bool ScreenReaderRunning();

private:
    SettingsStore &m_store;
    ScreenReaderProbe &m_probe;
    Question m_question;
};
