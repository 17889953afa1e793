#pragma once

#include <QString>

/// The parts of a URL as the HTTP client splits it. Joined in order, scheme ":" "//" net
/// location then path, file, parameters, query and fragment give the URL back.
struct TUrlParts {
    QString scheme = QStringLiteral("http"); ///< as written; "http" when the URL names none
    QString user;
    QString password;
    QString host;
    QString port;       ///< as written after the host, empty when none
    QString path;       ///< up to the file; "/" when empty
    QString file;       ///< the text after the last "/" when the rest holds a "."
    QString parameters; ///< from the first ";", with it
    QString query;      ///< from the first "?", with it
    QString fragment;   ///< from the first "#", with it
};

/// Splits a URL: first the fragment, then the scheme (letters, "+", "-", "." before ":/"), the
/// net location after "//" (user ":" password "@" host ":" port), the query, the parameters,
/// the file and the path.
TUrlParts SplitUrl(const QString &url);

/// The registered port of a scheme (http 80, ftp 21, https 443, ...; case ignored), or 80.
int SchemePort(const QString &scheme);

/// The port to connect to: the one written in the URL when it is a number from 1 to 65535,
/// otherwise the scheme's.
int ConnectionPort(const TUrlParts &parts);

/// What the request line asks for: path, file, parameters, query and fragment, with every
/// blank turned into "+".
QString RequestTarget(const TUrlParts &parts);

/// The URL a redirect leads to. A location holding "//" is complete; one starting with "/"
/// keeps the scheme, host and port of the current URL; any other is taken relative to the
/// folder of the current path.
QString RedirectUrl(const TUrlParts &current, const QString &location);
