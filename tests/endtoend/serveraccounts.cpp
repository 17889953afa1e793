#include "serveraccounts.h"

#include "pagefetch.h"
#include "requestbodies.h"

#include <QUrl>

namespace {

constexpr int TimeOutMs = 30000;

QString Post(const QString &url, const QString &body) {
    return PostPage(url, body, TimeOutMs).body;
}

QString Encoded(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString RegisterUser(const QString &siteUrl, const QString &login, const QString &name,
                     const QString &password) {
    Post(siteUrl + "/login/log_frm.asp?act=add",
         "txtlogin=" + Encoded(login) + "&txtnome=" + Encoded(name) +
             "&txtpws=" + Encoded(password) + "&txtpws2=" + Encoded(password));
    const QString code =
        Post(siteUrl + "/xadrez/login.asp", "txtlogin=" + login + "&txtpws=" + password + "&")
            .section('\t', 0, 0);
    return code.toInt() > 0 ? code : QString();
}

QString StartOnlineGame(const QString &siteUrl, const QString &white, const QString &black,
                        const TimeControl &invited, const TimeControl &accepted) {
    for (const QString &code : {white, black})
        Post(siteUrl + "/xadrez/logs.asp", "txtcod=" + code + "&act=ping&");
    Post(siteUrl + "/xadrez/games.asp",
         QString::fromStdString(RequestBody::Invite(white.toInt(), black.toInt(), invited)));
    // The invited player's presence list names the game.
    const QString presence = Post(siteUrl + "/xadrez/logs.asp", "txtcod=" + black + "&act=ping&");
    QString game;
    for (const QString &line : presence.split("\r\n"))
        if (line.section('\t', 0, 0) == white)
            game = line.section('\t', 3, 3);
    if (game.toInt() <= 0)
        return {};
    Post(siteUrl + "/xadrez/games.asp",
         QString::fromStdString(RequestBody::Start(game.toInt(), 1, accepted)));
    Post(siteUrl + "/xadrez/games.asp", "txtcod=" + game + "&txtcod2=4&act=start&");
    return game;
}
