#pragma once

#include "session.h"

#include <QString>

/// The outcome of one request made the way every caller makes it: a client of its own, a
/// time-out, any failure caught.
struct TPageReply {
    /// The reply was read to the server's close, whole when it gave its length.
    bool ok = false;
    /// The client's `Body` afterwards: the reply, the part received before a failure, or
    /// "Default.htm" when nothing arrived. Callers that do not recognise it treat it as no reply.
    QString body;
    QString error;        ///< the failure's text when not ok
    int status = 0;       ///< the reply's HTTP status, 0 when none arrived
    QString refusal = {}; ///< the server's reason for refusing the request, when it gave one
    /// A held relay read that found no line says the game pages have news: read them now.
    bool gameNews = false;
};

/// The reason a server that requires sessions gives for a request whose session token is
/// missing, unknown or expired.
inline constexpr const char *kNoSessionRefusal = Session::NoSessionReason;

/// Whether the server refused the request for want of a live session: retrying with the
/// same token cannot help, only a new login can.
bool SessionRefused(const TPageReply &reply);

/// The session token every later request of this program carries; empty sends none. The
/// game centre sets it at login, the game window from its start environment.
void SetPageSession(const QString &token);

/// The session token the requests carry.
QString PageSession();

/// The environment variable through which the game centre hands the session token to the
/// game window it starts: unlike the command line, no other user of the machine can read it.
inline constexpr const char *kSessionVariable = "ZIDODI_SESSAO";

/// Posts `data` to `url` with a fresh client and the given time-out in milliseconds.
TPageReply PostPage(const QString &url, const QString &data, int timeOut);

/// Gets `url` with a fresh client and the given time-out in milliseconds.
TPageReply GetPage(const QString &url, int timeOut);
