#pragma once

#include <QString>

#include <optional>

/// The user's settings store, one group of text values. The program uses the real store;
/// tests use a map.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored text, or an empty text when the value is missing or unreadable.
    virtual QString Value(const QString &name) const = 0;
    virtual void SetValue(const QString &name, const QString &value) = 0;
};

/// The speech settings both programs share: organisation "xadrez", group "fala".
class QtSettingsStore : public SettingsStore {
public:
    QString Value(const QString &name) const override;
    void SetValue(const QString &name, const QString &value) override;
};

/// A stored whole number: decimal, or hexadecimal after "0x"; anything else gives fallback.
int ParseStoredInteger(const QString &text, int fallback);

/// Writes one setting as a decimal text, the way every value is kept.
void StoreSetting(SettingsStore &store, const QString &name, int value);

/// The player's "Leitor de tela" choice ("leitor"): whether a screen reader reads the
/// programs, so that they leave the cursor square, the letter echo and message boxes to it.
/// Unset until the player chooses.
std::optional<bool> StoredScreenReaderChoice(const SettingsStore &store);

/// Keeps the player's "Leitor de tela" choice.
void StoreScreenReaderChoice(SettingsStore &store, bool used);
