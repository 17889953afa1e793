#pragma once

#include <QString>

#include <optional>

/// The user's settings store, one group of text values. The programs use the real store;
/// tests use a map.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored text, or an empty text when the value is missing or unreadable.
    virtual QString Value(const QString &name) const = 0;
    /// Keeps `value` under `name`.
    virtual void SetValue(const QString &name, const QString &value) = 0;
};

/// The settings both programs share (organisation "xadrez"), one group of them: "fala", the
/// speech settings and the player's choices, unless another is named.
class QtSettingsStore : public SettingsStore {
public:
    /// The store's group `group`.
    explicit QtSettingsStore(QString group = QStringLiteral("fala")) : m_group(std::move(group)) {}

    QString Value(const QString &name) const override;
    void SetValue(const QString &name, const QString &value) override;

private:
    /// The key of `name` in the group.
    QString Key(const QString &name) const;

    QString m_group;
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
