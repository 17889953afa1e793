#include "pagefetch.h"
#include "serverprocess.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

constexpr int TimeOut = 30000;

class ClientAgainstServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.ErrorText(); }

    /// Posts a form body exactly as the programs build it and returns the reply's body.
    QString Post(const QString &page, const QString &body) {
        const TPageReply reply =
            PostPage(QString::fromStdString(server.Url()) + page, body, TimeOut);
        EXPECT_TRUE(reply.ok) << page.toStdString() << ": " << reply.error.toStdString();
        return reply.body;
    }

    /// Registers as a browser would (its form is URL-encoded), then logs in as the game
    /// centre does (the login body is sent unescaped); returns the user code.
    QString Register(const QString &login, const QString &name, const QString &password) {
        auto encoded = [](const QString &text) {
            return QString::fromLatin1(QUrl::toPercentEncoding(text));
        };
        Post("/login/log_frm.asp?act=add",
             "txtlogin=" + encoded(login) + "&txtnome=" + encoded(name) +
                 "&txtpws=" + encoded(password) + "&txtpws2=" + encoded(password));
        return Post("/xadrez/login.asp", "txtlogin=" + login + "&txtpws=" + password + "&")
            .section('\t', 0, 0);
    }

    QString Ping(const QString &code) {
        return Post("/xadrez/logs.asp", "txtcod=" + code + "&act=ping&");
    }

    ServerProcess server{"Bem-vindo!\n"};
};

/// The line of one user in a presence reply, or an empty text.
QString PresenceLine(const QString &reply, const QString &code) {
    for (const QString &line : reply.split("\r\n"))
        if (line.section('\t', 0, 0) == code)
            return line;
    return {};
}

} // namespace

TEST_F(ClientAgainstServer, AccountsNewsAndUnknownPages) {
    const QString ana = Register("ana", "Ana Maria", "a&b=c");
    EXPECT_GT(ana.toInt(), 0);
    EXPECT_EQ(Post("/xadrez/login.asp", "txtlogin=ana&txtpws=a&b=c&"), ana + "\tAna Maria");
    EXPECT_EQ(Post("/xadrez/login.asp", "txtlogin=ana&txtpws=errada&"), "NOPASS");
    EXPECT_EQ(Post("/xadrez/login.asp", "txtlogin=ninguem&txtpws=1234&"), "NOUSER");

    const TPageReply news =
        GetPage(QString::fromStdString(server.Url()) + "/xadrez/gameid.html", TimeOut);
    EXPECT_TRUE(news.body.contains("MSG0=Bem-vindo!")) << news.body.toStdString();
    EXPECT_TRUE(news.body.contains("VER=1.0"));

    // A page the server does not have returns normally, its page in the body.
    const TPageReply missing = GetPage(QString::fromStdString(server.Url()) + "/nada.asp", TimeOut);
    EXPECT_TRUE(missing.ok);
    EXPECT_NE(missing.body, "Default.htm");
}

TEST_F(ClientAgainstServer, TwoPlayersInviteAcceptAndRelayTheirMoves) {
    const QString ana = Register("ana", "Ana", "1234");
    const QString bia = Register("bia", "Bia", "5678");
    Ping(ana);
    Ping(bia);
    Post("/xadrez/games.asp", "txtcod=" + ana + "&txtcod2=" + bia + "&act=new&");

    // Ana sees her invitation waiting (0); Bia sees Ana inviting her (1) with the game.
    EXPECT_EQ(PresenceLine(Ping(ana), bia).section('\t', 2, 2), "0");
    const QString invited = PresenceLine(Ping(bia), ana);
    EXPECT_EQ(invited.section('\t', 2, 2), "1");
    const QString game = invited.section('\t', 3, 3);
    ASSERT_GT(game.toInt(), 0);

    Post("/xadrez/games.asp", "txtcod=" + game + "&txtcod2=1&act=start&");
    EXPECT_EQ(PresenceLine(Ping(ana), bia).section('\t', 2, 3), "2\t" + game);
    Post("/xadrez/games.asp", "txtcod=" + game + "&txtcod2=4&act=start&");

    // Both windows write to the relay and each reads every line from its own position.
    const QString file = "arq=\\xadrez\\games\\" + game + ".txt";
    EXPECT_EQ(Post("/includes/env.asp", file + "&msg=Brancas=Ana&"), "OK");
    EXPECT_EQ(Post("/includes/env.asp", file + "&msg=0-PLAY-E2E4-8500&"), "OK");
    EXPECT_EQ(Post("/includes/env.asp", file + "&msg=1-PLAY-E7E5-3000&"), "OK");
    EXPECT_EQ(Post("/includes/rec.asp", file + "&indexpos=1&"),
              "0-PLAY-E2E4-8500<BR>1-PLAY-E7E5-3000");

    // The server dies in the middle of the game and comes back with every line.
    server.Kill();
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    EXPECT_EQ(Post("/includes/rec.asp", file + "&indexpos=0&"),
              "Brancas=Ana<BR>0-PLAY-E2E4-8500<BR>1-PLAY-E7E5-3000");
    EXPECT_EQ(Post("/includes/rec.asp", file + "&indexpos=3&"), "<NOT>");
    // A mate the board does not show is refused; a draw offer is taken.
    EXPECT_EQ(Post("/includes/env.asp", file + "&msg=0-MATE-&"), "");
    EXPECT_EQ(Post("/includes/env.asp", file + "&msg=0-EMPATE-&"), "OK");
    EXPECT_EQ(Post("/includes/rec.asp", file + "&indexpos=3&"), "0-EMPATE-");

    // The game pages: a move reaches the other side once, then the interruption; no game
    // has a time limit, so an end by time is refused.
    const QString page = "txtcod=" + game + ".txt";
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&"), "");
    EXPECT_EQ(Post("/xadrez/chsetlance.asp", page +
                                                 "&txtid=1&txtply=E2E4&txttime=0&txttab="
                                                 "07#16#25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#&"),
              "OK");
    // The used time is one the server's clock supports: no clock ran before white's first
    // move (a larger figure would be replaced by the server's).
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&"), "1|QA|0");
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&"), "");
    EXPECT_EQ(Post("/xadrez/chsetcommand.asp", page + "&txtid=2&txtcmd=130&txtmsg=&"), "OK");
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", page + "&txtid=1&txtmsn=&"), "130");
    EXPECT_EQ(Post("/xadrez/chgamerover.asp", page + "&txtid=1&txtdata=12/12/2026&txttime=10:00&"),
              "");
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&"), "");

    // The game was interrupted, not won: a report of a win is refused with an empty reply,
    // which the windows treat as no reply. Bia logs off and leaves the list.
    EXPECT_EQ(Post("/xadrez/games.asp",
                   "txtcod=" + game + "&txtcod2=" + ana + "&txtcod3=" + bia + "&act=end&"),
              "");
    EXPECT_EQ(Post("/xadrez/logs.asp", "txtcod=" + bia + "&act=logoff&"), "OK");
    EXPECT_TRUE(PresenceLine(Ping(ana), bia).isEmpty());
}

TEST_F(ClientAgainstServer, AnInvitationCanBeWithdrawn) {
    const QString ana = Register("ana", "Ana", "1234");
    const QString bia = Register("bia", "Bia", "5678");
    Ping(ana);
    Ping(bia);
    Post("/xadrez/games.asp", "txtcod=" + ana + "&txtcod2=" + bia + "&act=new&");
    const QString game = PresenceLine(Ping(bia), ana).section('\t', 3, 3);
    EXPECT_EQ(Post("/xadrez/games.asp", "txtcod=" + game + "&act=remove&"), "OK");
    EXPECT_EQ(PresenceLine(Ping(bia), ana).section('\t', 2, 3), "0\t0");

    const TPageReply download =
        GetPage(QString::fromStdString(server.Url()) + "/downloads/download.asp?txtcod=9", TimeOut);
    EXPECT_TRUE(download.ok);
    EXPECT_TRUE(download.body.contains("1.0"));
}
