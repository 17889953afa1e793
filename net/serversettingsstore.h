#pragma once

#include <QString>

/// Where the user's settings of the game web server are kept. The programs read the real
/// store; tests use a map.
class ServerSettingsStore {
public:
    virtual ~ServerSettingsStore() = default;
    /// The stored text, or an empty text when the value is missing or unreadable.
    virtual QString Value(const QString &name) const = 0;
};

/// The user's settings store of the programs (organisation "xadrez"), group "servidor".
class QtServerSettingsStore : public ServerSettingsStore {
public:
    QString Value(const QString &name) const override;
};
