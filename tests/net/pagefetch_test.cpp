#include "loopbackserver.h"
#include "pagefetch.h"

#include <gtest/gtest.h>

TEST(PageFetch, GivesTheBodyOrTheFailureText) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &request) {
        LoopbackServer::ReplyAndClose(
            peer, HttpReply("200 OK", "", request.endsWith("login=ana&") ? "7\tAna" : "NOUSER"));
    });
    const TPageReply posted = PostPage(server.Url("/xadrez/login.asp"), "login=ana&", 5000);
    EXPECT_TRUE(posted.ok);
    EXPECT_EQ(posted.body, "7\tAna");
    EXPECT_EQ(posted.error, "");

    const TPageReply got = GetPage(server.Url("/xadrez/gameid.html"), 5000);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "NOUSER");

    const TPageReply failed = PostPage(
        QStringLiteral("http://127.0.0.1:%1/xadrez/login.asp").arg(ClosedPort()), "a=1&", 5000);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.body, "Default.htm");
    EXPECT_EQ(failed.error, "Connection Failed");
}
