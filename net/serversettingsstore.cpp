/*
 * Reads one value of group "servidor" from the user-scope "xadrez" settings, empty when not text.
 */
#include "serversettingsstore.h"

#include <QSettings>

QString QtServerSettingsStore::Value(const QString &name) const {
    const QSettings settings(QSettings::UserScope, QStringLiteral("xadrez"));
    const QVariant value = settings.value(QStringLiteral("servidor/") + name);
    return value.canConvert<QString>() ? value.toString() : QString();
}
