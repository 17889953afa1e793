/*
 * Builds the speech settings from stored values, each unparseable entry falling back to the
 * struct's default; the screen-reader choice comes from its own lookup.
 */
#include "speechsettings.h"

SpeechSettings ReadSpeechSettings(const SettingsStore &store) {
    const SpeechSettings defaults;
    SpeechSettings settings;
    settings.modo = ParseStoredInteger(store.Value(QStringLiteral("modo")), defaults.modo);
    settings.mute = ParseStoredInteger(store.Value(QStringLiteral("mute")), defaults.mute) != 0;
    settings.casa = ParseStoredInteger(store.Value(QStringLiteral("casa")), defaults.casa) != 0;
    settings.leitor = StoredScreenReaderChoice(store);
    return settings;
}
