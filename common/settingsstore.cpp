/*
 * Backs SettingsStore with QSettings in the user scope under the organisation "xadrez", keeping
 * every value as text under "group/name". On top of it, the stored screen-reader choice is read
 * and written as a whole number.
 */
#include "settingsstore.h"

#include <QSettings>

namespace {

// Each read and write opens its own QSettings object; no settings object outlives a call.
QSettings Store() {
    return QSettings(QSettings::UserScope, QStringLiteral("xadrez"));
}

} // namespace

QString QtSettingsStore::Key(const QString &name) const {
    // With the default group, the name "leitor" becomes the key "fala/leitor".
    return m_group + QLatin1Char('/') + name;
}

QString QtSettingsStore::Value(const QString &name) const {
    const QVariant value = Store().value(Key(name));
    // A stored value that cannot become text reads as empty, the same as a missing one.
    return value.canConvert<QString>() ? value.toString() : QString();
}

void QtSettingsStore::SetValue(const QString &name, const QString &value) {
    QSettings settings = Store();
    settings.setValue(Key(name), value);
}

int ParseStoredInteger(const QString &text, int fallback) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = 0;
    // For example, " 0x1F " trims to "0x1F" and reads as 31; "12abc" fails and gives the fallback.
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    return ok ? value : fallback;
}

void StoreSetting(SettingsStore &store, const QString &name, int value) {
    store.SetValue(name, QString::number(value));
}

std::optional<bool> StoredScreenReaderChoice(const SettingsStore &store) {
    const int leitor = ParseStoredInteger(store.Value(QStringLiteral("leitor")), -1);
    // -1 is both the fallback and a stored -1, so a missing, unreadable or -1 value all mean not
    // chosen yet; every other number counts as true when nonzero.
    if (leitor == -1)
        return std::nullopt;
    return leitor != 0;
}

void StoreScreenReaderChoice(SettingsStore &store, bool used) {
    StoreSetting(store, QStringLiteral("leitor"), used ? 1 : 0);
}
