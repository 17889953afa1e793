/*
 * Builds the form bodies for the game server's pages by joining fields; values go in as given,
 * except relay lines, which pass through their wire form.
 */
#include "requestbodies.h"

#include "relaywire.h"

namespace RequestBody {

namespace {

// The colour marker: white sends txtid 1, black txtid 2, and the trailing "&" lets the next field
// follow at once.
QString Side(bool white) {
    return white ? QStringLiteral("txtid=1&") : QStringLiteral("txtid=2&");
}

} // namespace

QString RelayFilePath(const QString &path, const QString &fileName) {
    // A path that already ends in a backslash gets none added, so "dir\" and "dir" both give
    // "dir\name", and an empty path gives "\name".
    if (path.endsWith(QLatin1Char('\\')))
        return path + fileName;
    return path + QLatin1Char('\\') + fileName;
}

QString RelayWrite(const QString &relayFile, const QString &line) {
    // Blanks in the line become "#" here, so a caller may pass the line in plain or wire form.
    return QStringLiteral("arq=") + relayFile + QStringLiteral("&msg=") + RelayWireForm(line);
}

QString RelayRead(const QString &relayFile, int index) {
    return QStringLiteral("arq=") + relayFile + QStringLiteral("&indexpos=") +
           QString::number(index);
}

QString GameEnd(int game, int first, int second) {
    return QStringLiteral("txtcod=%1&txtcod2=%2&txtcod3=%3&act=end&")
        .arg(game)
        .arg(first)
        .arg(second);
}

QString Poll(const QString &relayFileName, bool playerWhite) {
    return QStringLiteral("txtcod=") + relayFileName + QLatin1Char('&') + Side(playerWhite) +
           QStringLiteral("txtmsn=&");
}

QString SetMove(const QString &relayFileName, bool playerWhite, const QString &move, qint64 usedMs,
                const QString &encodedPosition) {
    return QStringLiteral("txtcod=") + relayFileName + QLatin1Char('&') + Side(playerWhite) +
           QStringLiteral("txtply=") + move + QStringLiteral("&txttime=") +
           QString::number(usedMs) + QStringLiteral("&txttab=") + encodedPosition +
           QLatin1Char('&');
}

QString Interrupt(const QString &relayFileName, bool playerWhite) {
    return QStringLiteral("txtcod=") + relayFileName + QLatin1Char('&') + Side(playerWhite) +
           QStringLiteral("txtcmd=130&txtmsg=&");
}

QString TimeOver(const QString &relayFileName, bool playerWhite, const QString &date,
                 const QString &time) {
    // The side is taken for the other colour, so txtid names the winner, the opponent of the
    // player whose time ran out.
    return QStringLiteral("txtcod=") + relayFileName + QLatin1Char('&') + Side(!playerWhite) +
           QStringLiteral("txtdata=") + date + QStringLiteral("&txttime=") + time +
           QLatin1Char('&');
}

} // namespace RequestBody
