/*
 * Drives a test server's pages the way a browser and a game centre do, so end-to-end tests can
 * make accounts and start online games. Registration posts the URL-encoded form, then logs in and
 * reads a tab-separated answer whose first field is the user code and whose third is the session.
 * StartOnlineGame pings both players, sends white's invitation, reads the game number from black's
 * presence list, then accepts and starts the game as black. PostWith sets the page session for one
 * post only and clears it afterwards, so later posts carry none.
 */
#include "serveraccounts.h"

#include "pagefetch.h"
#include "requestbodies.h"

#include <QUrl>

namespace {

// Each post waits at most 30 seconds for the reply.
constexpr int TimeOutMs = 30000;

QString Post(const QString &url, const QString &body) {
    return PostPage(url, body, TimeOutMs).body;
}

/// A post carrying `session`, as the player's centre sends it.
QString PostWith(const QString &session, const QString &url, const QString &body) {
    // Cleared again after the post, so a session never carries over into a later post made without
    // one.
    SetPageSession(session);
    const QString reply = Post(url, body);
    SetPageSession({});
    return reply;
}

// The percent-encoded bytes are all ASCII, so reading them as Latin-1 loses nothing.
QString Encoded(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString RegisterUser(const QString &siteUrl, const QString &login, const QString &name,
                     const QString &password) {
    // Empty when RegisterAccount fails, since it then returns a default Account.
    return RegisterAccount(siteUrl, login, name, password).code;
}

Account RegisterAccount(const QString &siteUrl, const QString &login, const QString &name,
                        const QString &password) {
    // The form's reply is ignored; whether registration worked shows only in the login that
    // follows.
    Post(siteUrl + "/login/log_frm.asp?act=add",
         "txtlogin=" + Encoded(login) + "&txtnome=" + Encoded(name) +
             "&txtpws=" + Encoded(password) + "&txtpws2=" + Encoded(password));
    const QString answer =
        Post(siteUrl + "/xadrez/login.asp", "txtlogin=" + login + "&txtpws=" + password + "&");
    const QString code = answer.section('\t', 0, 0);
    // toInt gives 0 for text that is not a number, so a non-numeric, zero or negative first field
    // all count as failure, giving both fields empty.
    if (code.toInt() <= 0)
        return {};
    // The third tab field, trimmed, is the session; the second field is not used.
    return {code, answer.section('\t', 2, 2).trimmed()};
}

QString StartOnlineGame(const QString &siteUrl, const QString &white, const QString &black,
                        const TimeControl &invited, const TimeControl &accepted,
                        const QHash<QString, QString> &sessions) {
    // A code missing from `sessions` gives an empty string, so that player's posts go without a
    // session.
    const QString whiteSession = sessions.value(white);
    const QString blackSession = sessions.value(black);
    for (const QString &code : {white, black})
        PostWith(sessions.value(code), siteUrl + "/xadrez/logs.asp",
                 "txtcod=" + code + "&act=ping&");
    PostWith(whiteSession, siteUrl + "/xadrez/games.asp",
             QString::fromStdString(RequestBody::Invite(white.toInt(), black.toInt(), invited)));
    // The invited player's presence list names the game.
    const QString presence =
        PostWith(blackSession, siteUrl + "/xadrez/logs.asp", "txtcod=" + black + "&act=ping&");
    QString game;
    // The reply's lines are split on CRLF; the line whose first tab field is white's code holds
    // the game number in its fourth field, and if several match, the last one wins.
    for (const QString &line : presence.split("\r\n"))
        if (line.section('\t', 0, 0) == white)
            game = line.section('\t', 3, 3);
    // No matching line, or a non-numeric field, yields an empty result.
    if (game.toInt() <= 0)
        return {};
    // Black answers twice: first the Start body for the game with `accepted`, then a plain start
    // request for the same game.
    PostWith(blackSession, siteUrl + "/xadrez/games.asp",
             QString::fromStdString(RequestBody::Start(game.toInt(), 1, accepted)));
    PostWith(blackSession, siteUrl + "/xadrez/games.asp",
             "txtcod=" + game + "&txtcod2=4&act=start&");
    return game;
}
