#pragma once

#include "settingsstore.h"

#include <QMap>

/// Settings kept in a map instead of the user's store.
class MapSettings : public SettingsStore {
public:
    /// Settings kept in a map of their own, `values`.
    MapSettings() : m_values(values) {}
    /// Settings kept in `map`, which the test reads and writes as well.
    explicit MapSettings(QMap<QString, QString> &map) : m_values(map) {}
    MapSettings(const MapSettings &) = delete;
    MapSettings &operator=(const MapSettings &) = delete;

    QString Value(const QString &name) const override { return m_values.value(name); }
    void SetValue(const QString &name, const QString &value) override { m_values[name] = value; }

    /// The own map; unused when another was given.
    QMap<QString, QString> values;

private:
    QMap<QString, QString> &m_values;
};
