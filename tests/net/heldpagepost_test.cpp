// The held post against a server on loopback that answers when the test says: the caller is
// never blocked, the reply and its news header arrive through the event loop, and a cut, a
// time-out, a refused connection or a reply cut short each end the post once, as no reply.
#include "heldpagepost.h"
#include "httpclient.h"
#include "loopbackserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

namespace {

/// Runs the event loop until `done` holds, for 10 s at most.
bool RunUntil(const std::function<bool()> &done) {
    // Processes events in slices of up to 20 ms and checks done() once more after the loop, so a
    // condition met at the deadline still counts.
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// A server that keeps each request's connection open until the test answers it.
struct HoldingServer {
    // QPointer becomes null if the socket is deleted. It is set when a request arrives, and no
    // reply is sent, so the connection stays open.
    QPointer<QTcpSocket> held;
    LoopbackServer server{[this](QTcpSocket &peer, const QByteArray &) { held = &peer; }};
};

} // namespace

TEST(HeldPagePost, TheReplyAndItsNewsComeThroughTheEventLoopWithoutBlocking) {
    HoldingServer relay;
    // The session is cleared right after Start, yet the request still carries "sessao-1", so Start
    // must take the session when it is called.
    SetPageSession("sessao-1");
    THeldPagePost post;
    std::optional<TPageReply> reply;
    post.Start(relay.server.Url("/includes/rec.asp"), "arq=1.txt&indexpos=3&espera=25", 30000,
               [&](const TPageReply &r) { reply = r; });
    SetPageSession({});
    // Start has already returned while the server holds the request, so the caller was not
    // blocked.
    EXPECT_TRUE(post.Active());
    ASSERT_TRUE(RunUntil([&] { return relay.held != nullptr; }));
    const QByteArray request = relay.server.requests.last();
    EXPECT_TRUE(request.startsWith("POST /includes/rec.asp HTTP/1.0\r\n"));
    EXPECT_TRUE(request.contains("\r\nX-Zidodi-Sessao: sessao-1\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\narq=1.txt&indexpos=3&espera=25"));
    EXPECT_FALSE(reply) << "held by the server";
    // The X-Zidodi-Novidade header in the reply sets gameNews.
    LoopbackServer::ReplyAndClose(
        *relay.held,
        HttpReply("200 OK", "X-Zidodi-Novidade: jogo\r\nContent-Length: 5\r\n", "<NOT>"));
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "<NOT>");
    EXPECT_TRUE(reply->gameNews);
    EXPECT_FALSE(post.Active());
}

TEST(HeldPagePost, ACutEndsThePostAtOnceAndCloses) {
    HoldingServer relay;
    THeldPagePost post;
    int ends = 0;
    TPageReply last;
    post.Start(relay.server.Url("/includes/rec.asp"), "arq=1.txt&indexpos=0&espera=25", 30000,
               [&](const TPageReply &r) {
                   ++ends;
                   last = r;
               });
    ASSERT_TRUE(RunUntil([&] { return relay.held != nullptr; }));
    post.Cut();
    // Cut reports the end before returning, without the event loop running.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(last.ok);
    EXPECT_EQ(last.error, THeldPagePost::CutText);
    EXPECT_TRUE(RunUntil([&] { return relay.held->state() == QAbstractSocket::UnconnectedState; }))
        << "the server sees the reader leave";
    // A second cut reports nothing, because the post has already ended.
    post.Cut();
    EXPECT_EQ(ends, 1);
}

TEST(HeldPagePost, EveryOtherEndIsNoReply) {
    struct Case {
        const char *name;
        std::function<QString()> url;
        int timeOutMs;
        QString error;
    };
    HoldingServer silent;
    // It declares 40 bytes of body, sends 4, and closes.
    LoopbackServer cutShort([](QTcpSocket &peer, const QByteArray &) {
        LoopbackServer::ReplyAndClose(peer, "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n1-PL");
    });
    LoopbackServer closing(
        [](QTcpSocket &peer, const QByteArray &) { LoopbackServer::ReplyAndClose(peer, "H"); });
    // The silent server needs a short 300 ms time-out. For a port with nothing listening, the
    // error text is left empty and is not checked.
    const std::vector<Case> cases = {
        {"a server that never answers", [&] { return silent.server.Url("/includes/rec.asp"); }, 300,
         "Timed out waiting for response"},
        {"a reply cut short", [&] { return cutShort.Url("/includes/rec.asp"); }, 30000,
         "Reply cut short"},
        {"a close before a status line", [&] { return closing.Url("/includes/rec.asp"); }, 30000,
         THttpClient::ClosedWithoutReplyText},
        {"nothing listening",
         [] { return QStringLiteral("http://127.0.0.1:%1/includes/rec.asp").arg(ClosedPort()); },
         30000,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        THeldPagePost post;
        std::optional<TPageReply> reply;
        post.Start(c.url(), "arq=1.txt&indexpos=0&espera=25", c.timeOutMs,
                   [&](const TPageReply &r) { reply = r; });
        ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
        EXPECT_FALSE(reply->ok);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(reply->error, c.error);
        }
        EXPECT_FALSE(reply->gameNews);
    }
}

TEST(HeldPagePost, ACutAfterItsPostEndedDoesNotTouchTheNextOne) {
    HoldingServer relay;
    // Each call of the poster returns a function that cuts the post it started.
    const HeldPoster poster = HeldPagePoster();
    int firstEnds = 0;
    std::optional<TPageReply> second;
    const auto cutFirst = poster(relay.server.Url("/includes/rec.asp"), "indexpos=0", 30000,
                                 [&](const TPageReply &) { ++firstEnds; });
    ASSERT_TRUE(RunUntil([&] { return relay.held != nullptr; }));
    LoopbackServer::ReplyAndClose(*relay.held, HttpReply("200 OK", "", "0-PLAY-E2E4-10"));
    ASSERT_TRUE(RunUntil([&] { return firstEnds == 1; }));
    // Reset so that the wait below sees only the second request.
    relay.held = nullptr;
    poster(relay.server.Url("/includes/rec.asp"), "indexpos=1", 30000,
           [&](const TPageReply &r) { second = r; });
    ASSERT_TRUE(RunUntil([&] { return relay.held != nullptr; }));
    // The first post has already ended, so cutting it must leave the second post waiting.
    cutFirst();
    EXPECT_FALSE(second) << "the second post still waits";
    LoopbackServer::ReplyAndClose(*relay.held, HttpReply("200 OK", "", "1-PLAY-E7E5-20"));
    ASSERT_TRUE(RunUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second->body, "1-PLAY-E7E5-20");
    EXPECT_EQ(firstEnds, 1);
}
