#include "speechsettings.h"

int ParseStoredInteger(const QString &text, int fallback) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = 0;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    return ok ? value : fallback;
}

SpeechSettings ReadSpeechSettings(const SettingsStore &store) {
    const SpeechSettings defaults;
    SpeechSettings settings;
    settings.modo = ParseStoredInteger(store.Value(QStringLiteral("modo")), defaults.modo);
    settings.mute = ParseStoredInteger(store.Value(QStringLiteral("mute")), defaults.mute) != 0;
    settings.casa = ParseStoredInteger(store.Value(QStringLiteral("casa")), defaults.casa) != 0;
    const int leitor = ParseStoredInteger(store.Value(QStringLiteral("leitor")), -1);
    if (leitor != -1)
        settings.leitor = leitor != 0;
    return settings;
}

void StoreSetting(SettingsStore &store, const QString &name, int value) {
    store.SetValue(name, QString::number(value));
}
