/*
 * Keeps each setting as text under the "fala/" prefix in the per-user QSettings of organisation
 * "xadrez", opening a fresh QSettings object for every read and write.
 */
#include "settingsstore.h"

#include <QSettings>

namespace {

QString Key(const QString &name) {
    return QStringLiteral("fala/") + name;
}

QSettings Store() {
    return QSettings(QSettings::UserScope, QStringLiteral("xadrez"));
}

} // namespace

QString QtSettingsStore::Value(const QString &name) const {
    const QVariant value = Store().value(Key(name));
    return value.canConvert<QString>() ? value.toString() : QString();
}

void QtSettingsStore::SetValue(const QString &name, const QString &value) {
    QSettings settings = Store();
    settings.setValue(Key(name), value);
}
