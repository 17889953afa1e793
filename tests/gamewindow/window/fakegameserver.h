#pragma once

#include "pagefetch.h"

#include <QMap>
#include <QStringList>
#include <deque>

/// The game web server as the window tests need it: a relay in memory that stores the
/// lines written and answers reads from a position, game pages that answer from a script,
/// and every request written down as "page body".
struct FakeGameServer {
    QStringList relay;               ///< the game's relay lines
    QStringList posts;               ///< "page body" of every request, in order
    std::deque<QString> pollReplies; ///< chgetlance answers (empty when none is left)
    bool down = false;               ///< every request fails as when nothing listens
    bool sessionEnded = false;       ///< every request refused for want of a session
    /// The game as the game pages keep it: who interrupted it ("1" white, "2" black), its
    /// result ("0" draw, "1" white won, "2" black won), and the players' codes.
    QString interruptedBy;
    QString result;
    QString resultReason; ///< code 150's reason: "tempo" once a time-out is recorded
    QString clock;        ///< the clock page's reply; empty: the page answers nothing useful
    int whiteCode = 7;
    int blackCode = 9;
    /// Relay lines (wire form) the relay refuses for themselves: 409 with this reason.
    QMap<QString, QString> refusedLines;
    /// When set, the relay takes no more lines: every write gets 409 with this reason.
    QString closedWith;
    /// The player's list of finished games ("/xadrez/partidas.asp"), as the server writes it.
    QString history;
    /// The rematch page's answers, in order; once none is left, "0|0" (no offer).
    std::deque<TPageReply> rematchReplies;
    /// The puzzle record page's answers, in order; once none is left, a new player's standing.
    std::deque<TPageReply> puzzleReplies;

    TPageReply Post(const QString &url, const QString &body) {
        const QString page = url.section('/', 3);
        posts.append(page + " " + body);
        if (down)
            return {false, "Default.htm", "connection refused", 0, {}};
        if (sessionEnded)
            return {true, "", {}, 403, kNoSessionRefusal};
        if (page == "xadrez/partidas.asp")
            return {true, history, {}, 200, {}};
        if (page == "includes/env.asp") {
            // A window that understands the takeback lines says so in a field after the line.
            const QString line = body.section("&msg=", 1).section("&voltar=", 0, 0);
            if (!closedWith.isEmpty())
                return {true, "", {}, 409, closedWith};
            if (refusedLines.contains(line))
                return {true, "", {}, 409, refusedLines[line]};
            relay.append(line);
            return {true, "OK", {}, 200, {}};
        }
        if (page == "includes/rec.asp") {
            const QStringList fresh = relay.mid(body.section("indexpos=", 1).toInt());
            return {true, fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>"), {}, 200, {}};
        }
        if (page == "xadrez/chrevanche.asp") {
            if (rematchReplies.empty())
                return {true, "0|0", {}, 200, {}};
            const TPageReply reply = rematchReplies.front();
            rematchReplies.pop_front();
            return reply;
        }
        if (page == "xadrez/exercicios.asp") {
            if (puzzleReplies.empty())
                return {true, "1500\t350\t1\r\n\r\n", {}, 200, {}};
            const TPageReply reply = puzzleReplies.front();
            puzzleReplies.pop_front();
            return reply;
        }
        if (page == "xadrez/chgetlance.asp" && !pollReplies.empty()) {
            const QString reply = pollReplies.front();
            pollReplies.pop_front();
            return {true, reply, {}, 200, {}};
        }
        const QString side = body.section("txtid=", 1).section('&', 0, 0);
        if (page == "xadrez/chgetlance.asp") {
            if (!interruptedBy.isEmpty() && interruptedBy != side)
                return {true, "130", {}, 200, {}};
            if (result.isEmpty())
                return {true, "", {}, 200, {}};
            return {true,
                    "150||" + result + (resultReason.isEmpty() ? "" : "|" + resultReason),
                    {},
                    200,
                    {}};
        }
        if (page == "xadrez/chrelogio.asp")
            return {true, clock, {}, 200, {}};
        if (page == "xadrez/chsetcommand.asp")
            interruptedBy = side;
        if (page == "xadrez/chgamerover.asp") {
            result = side; // txtid names the winner
            resultReason = "tempo";
        }
        if (page == "xadrez/games.asp" && body.endsWith("act=end&")) {
            const int winner = body.section("txtcod2=", 1).section('&', 0, 0).toInt();
            result = winner == whiteCode ? "1" : winner == blackCode ? "2" : "0";
        }
        return {true, "", {}, 200, {}};
    }

    /// The requests made to one page, their bodies only.
    QStringList PostsTo(const QString &page) const {
        QStringList bodies;
        for (const QString &post : posts)
            if (post.startsWith(page + " "))
                bodies.append(post.section(' ', 1));
        return bodies;
    }
};
