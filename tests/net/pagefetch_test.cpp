/*
 * Tests the PostPage and GetPage helpers, which return a TPageReply instead of throwing. On
 * success it holds ok and the body; on failure it holds false with the error text, plus the status
 * and any refusal header.
 */
#include "loopbackserver.h"
#include "pagefetch.h"

#include <gtest/gtest.h>

TEST(PageFetch, GivesTheBodyOrTheFailureText) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &request) {
        LoopbackServer::ReplyAndClose(
            peer, HttpReply("200 OK", "", request.endsWith("login=ana&") ? "7\tAna" : "NOUSER"));
    });
    // The script picks the body by the posted form, so a matching reply also shows the form was
    // sent as given.
    const TPageReply posted = PostPage(server.Url("/xadrez/login.asp"), "login=ana&", 5000);
    EXPECT_TRUE(posted.ok);
    EXPECT_EQ(posted.body, "7\tAna");
    EXPECT_EQ(posted.error, "");

    const TPageReply got = GetPage(server.Url("/xadrez/gameid.html"), 5000);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "NOUSER");

    // A closed port: the body is the client default and error holds the socket's failure text.
    const TPageReply failed = PostPage(
        QStringLiteral("http://127.0.0.1:%1/xadrez/login.asp").arg(ClosedPort()), "a=1&", 5000);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.body, "Default.htm");
    EXPECT_EQ(failed.error, "Connection Failed");
}

// The server closes after 24 of the 40 announced bytes. PostPage reports this as a failure though
// the status was 200, while THttpClient alone reads to close and ignores the length.
TEST(PageFetch, ABodyShorterThanAnnouncedIsNoReply) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &) {
        LoopbackServer::ReplyAndClose(peer, "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n"
                                            "0-PLAY-E2E4-8500<BR>1-PL");
    });
    const TPageReply cut = PostPage(server.Url("/includes/rec.asp"), "arq=1.txt&indexpos=0", 5000);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.error, "Reply cut short");
    EXPECT_EQ(cut.status, 200);
}

// Both replies are 403 and only their X-Refusal text differs; SessionRefused is true just for the
// missing-session text.
TEST(PageFetch, TellsAMissingSessionFromOtherRefusals) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &request) {
        const QByteArray why = request.contains("arq=1.txt") ? "no valid session for this request"
                                                             : "the caller does not play this game";
        LoopbackServer::ReplyAndClose(peer,
                                      HttpReply("403 Forbidden", "X-Refusal: " + why + "\r\n", ""));
    });
    const TPageReply noSession = PostPage(server.Url("/includes/rec.asp"), "arq=1.txt&", 5000);
    EXPECT_TRUE(SessionRefused(noSession));
    const TPageReply otherGame = PostPage(server.Url("/includes/rec.asp"), "arq=2.txt&", 5000);
    EXPECT_EQ(otherGame.refusal, "the caller does not play this game");
    EXPECT_FALSE(SessionRefused(otherGame));
}
