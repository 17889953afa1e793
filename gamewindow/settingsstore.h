#pragma once

#include <QString>

/// The user's settings store, one group of text values. The program uses the real store;
/// tests use a map.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored text, or an empty text when the value is missing or unreadable.
    virtual QString Value(const QString &name) const = 0;
    virtual void SetValue(const QString &name, const QString &value) = 0;
};

/// The settings of the game window's speech: organisation "xadrez", group "fala".
class QtSettingsStore : public SettingsStore {
public:
    QString Value(const QString &name) const override;
    void SetValue(const QString &name, const QString &value) override;
};
