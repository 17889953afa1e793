/*
 * Picks the site and game server URLs. For each, Choose tries the environment variable, then the
 * stored setting, and takes the first non-empty value in which ServerUrlProblem finds no problem.
 * Each rejected value adds a line to the problems text. If neither source is accepted, the default
 * URL is used.
 */
#include "serverhosts.h"

#include "urlparts.h"

#include <QRegularExpression>

namespace {

QString SystemEnvironment(const char *name) {
    return qEnvironmentVariable(name);
}

QString WithoutFinalSlashes(QString url) {
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QString ServerUrlProblem(const QString &text) {
    if (!text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        return QStringLiteral("not an http:// URL");
    static const QRegularExpression unsafe(QStringLiteral("[\\s#?;]"));
    if (text.contains(unsafe))
        return QStringLiteral("holds a blank, \"#\", \"?\" or \";\"");
    const TUrlParts parts = SplitUrl(text);
    if (parts.host.isEmpty())
        return QStringLiteral("names no host");
    // The port text is good only when it reads as the same number that ConnectionPort gives for
    // the URL.
    if (!parts.port.isEmpty() && ConnectionPort(parts) != parts.port.toInt())
        return QStringLiteral("has a port that is not a number from 1 to 65535");
    return {};
}

ServerHosts::ServerHosts(const SettingsStore &store, const Environment &environment) {
    // An empty environment function means the process environment is read.
    const Environment &read = environment ? environment : Environment(SystemEnvironment);
    m_siteUrl = Choose("ZIDODI_SITE_URL", QStringLiteral("site"), store, read);
    m_gameUrl = Choose("ZIDODI_GAME_URL", QStringLiteral("jogo"), store, read);
}

QString ServerHosts::Choose(const char *variable, const QString &settingName,
                            const SettingsStore &store, const Environment &environment) {
    const QString candidates[][2] = {
        {QString::fromLatin1(variable), environment(variable).trimmed()},
        {QStringLiteral("setting servidor/") + settingName, store.Value(settingName).trimmed()},
    };
    for (const auto &[source, value] : candidates) {
        if (value.isEmpty())
            continue;
        const QString problem = ServerUrlProblem(value);
        if (problem.isEmpty())
            return WithoutFinalSlashes(value);
        m_problems += source + QStringLiteral(" ignored: \"") + value + QStringLiteral("\" ") +
                      problem + QLatin1Char('\n');
    }
    return QString::fromLatin1(kDefaultUrl);
}
