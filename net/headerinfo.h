#pragma once

#include <QString>

/// Values the HTTP client writes into the header lines of a request; each line is written only
/// when its values are set.
struct THeaderInfo {
    QString LocalMailAddress;
    QString LocalProgram;
    QString Cookie;  ///< "Cookie"; a redirect's Set-Cookie replaces it
    QString Referer; ///< "Referer"
    QString UserId;  ///< with `Password`: "Authorization: Basic ..."
    QString Password;
    QString ProxyUserId; ///< with `ProxyPassword`: "Proxy-Authorization: Basic ..."
    QString ProxyPassword;
    /// "X-Zidodi-Sessao": the session token the game web server gave at login, which
    /// lets its pages act for the user who logged in.
    QString Session;
};
