#pragma once

#include "settingsstore.h"

#include <QString>
#include <functional>

/// The group of the programs' settings that names the server hosts.
inline constexpr const char *kServerSettingsGroup = "servidor";

/// Where the game web server is: the site host (login, presence, invitations, relay, news)
/// and the game host (the game pages of a running game), each a full http URL. Each comes
/// from its environment variable (ZIDODI_SITE_URL, ZIDODI_GAME_URL), else from the settings
/// store ("site", "jogo"), else the default; a value that is not a usable http URL is skipped
/// and named in `Problems`.
class ServerHosts {
public:
    /// Reads an environment variable; empty when it is not set.
    using Environment = std::function<QString(const char *name)>;

    /// Reads both URLs once, from the process environment unless another is given.
    explicit ServerHosts(const SettingsStore &store, const Environment &environment = {});

    /// Base URL of the site host, without a final "/".
    QString SiteUrl() const { return m_siteUrl; }
    /// Base URL of the game host, without a final "/".
    QString GameUrl() const { return m_gameUrl; }
    /// The full URL of a page of the site host; `page` starts with "/".
    QString SitePage(const QString &page) const { return m_siteUrl + page; }
    /// The full URL of a page of the game host; `page` starts with "/".
    QString GamePage(const QString &page) const { return m_gameUrl + page; }
    /// One line per value that was skipped, saying which and why; empty when none was.
    QString Problems() const { return m_problems; }

    /// The URL used when nothing else is set.
    static constexpr const char *kDefaultUrl = "http://127.0.0.1:8080";

private:
    QString Choose(const char *variable, const QString &settingName, const SettingsStore &store,
                   const Environment &environment);

    QString m_siteUrl;
    QString m_gameUrl;
    QString m_problems;
};

/// Why `text` cannot name the game web server (not http, no host, a bad port, blanks), or an
/// empty text when it can.
QString ServerUrlProblem(const QString &text);
