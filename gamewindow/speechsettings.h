#pragma once

#include "settingsstore.h"

#include <optional>

/// The three speech settings of the game window, as read at start.
struct SpeechSettings {
    int modo = 0;      ///< speaking mode 0, 1 or 2; another number leaves the board's own
    bool mute = false; ///< all speech off
    bool casa = true;  ///< speak the colour of the cursor's square
    /// Leave the cursor square and the letter echo to the screen reader; unset until the
    /// player chooses, when whether a screen reader runs decides.
    std::optional<bool> leitor;
};

/// Reads "modo", "mute", "casa" and "leitor"; a missing or junk value gives its default.
SpeechSettings ReadSpeechSettings(const SettingsStore &store);
