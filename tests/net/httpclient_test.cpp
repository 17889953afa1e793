/*
 * Tests THttpClient end to end against a LoopbackServer running in the same thread. Each test
 * starts a scripted server, points a client at server.Url and makes a Post or Get that blocks
 * while turning the event loop. It then checks the bytes the server recorded and what the client
 * kept: Body, Header, StatusCode and the events raised. The server only runs while the client's
 * wait turns the event loop, so every reply, timer and cancel seen here happens inside that wait.
 * ErrorOf gives a call's failure as text, and "no error" is expected where nothing should fail.
 */
#include "errorof.h"
#include "httpclient.h"
#include "loopbackserver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Time-out for the test whose server never closes; it is short so the capture abort comes quickly.
constexpr int kShortTimeOut = 500;

const QByteArray kAccept = "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
                           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, "
                           "application/postscript\r\n";

// A server that answers every request with the same bytes and closes.
LoopbackServer::Script Answer(const QByteArray &bytes) {
    // The reply bytes are captured by value so the script can run after Answer returns; the
    // request handed in is ignored.
    return [bytes](QTcpSocket &peer, const QByteArray &) {
        LoopbackServer::ReplyAndClose(peer, bytes);
    };
}

// The request line of a recorded request.
QByteArray RequestLine(const QByteArray &request) {
    // Everything before the first CRLF; with no CRLF indexOf gives -1, and left(-1) returns the
    // whole array.
    return request.left(request.indexOf("\r\n"));
}

} // namespace

// The form text goes out byte for byte: its blanks stay blanks, unlike a Get target, and
// Content-Length 30 is the length of the 30-character form.
TEST(HttpClient, PostSendsTheFormTextUnchangedAndReadsTheBody) {
    LoopbackServer server(Answer(HttpReply("200 OK", "Content-Type: text/plain\r\n", "7\tAna")));
    THttpClient client;
    client.SetTimeOut(5000);
    const QString form = QStringLiteral("login=ana maria&senha=a&b=c d&");
    client.Post(server.Url("/xadrez/login.asp"), form);

    ASSERT_EQ(server.requests.size(), 1);
    // The Host line carries no port even though the URL has one.
    EXPECT_EQ(server.requests[0], "POST /xadrez/login.asp HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                                      kAccept +
                                      "Content-type: application/x-www-form-urlencoded\r\n"
                                      "Content-Length: 30\r\n\r\n"
                                      "login=ana maria&senha=a&b=c d&");
    EXPECT_EQ(client.Body(), "7\tAna");
    EXPECT_EQ(client.StatusCode(), 200);
    // Header keeps the status line and the header lines but not the empty line that ended them.
    EXPECT_EQ(client.Header(), "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n");
    EXPECT_EQ(client.LastStatus(), "Transaction Completed");
    // The client has closed the connection by the time Post returns.
    EXPECT_FALSE(client.IsConnected());
}

// Get rewrites each blank of the target as '+', and its head has the Content-type line but no
// Content-Length and no data.
TEST(HttpClient, GetTurnsBlanksOfTheTargetIntoPlus) {
    LoopbackServer server(Answer(HttpReply("200 OK", "", "[XADREZ]\r\nVER=1.0\r\n")));
    THttpClient client;
    client.SetTimeOut(5000);
    client.Get(server.Url("/xadrez/gameid.html?nome=ana maria"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0], "GET /xadrez/gameid.html?nome=ana+maria HTTP/1.0\r\n"
                                  "Host: 127.0.0.1\r\n" +
                                      kAccept +
                                      "Content-type: application/x-www-form-urlencoded\r\n\r\n");
    EXPECT_EQ(client.Body(), "[XADREZ]\r\nVER=1.0\r\n");
}

// A 4xx or 5xx reply is not thrown: Post returns with the server's page and status and reports
// through OnFailure, never OnSuccess; only the 401 case also raises OnAuthenticationNeeded.
TEST(HttpClient, ErrorStatusReturnsNormallyWithTheServersPage) {
    const std::pair<QByteArray, int> cases[] = {
        {"404 Not Found", 404}, {"500 Internal Server Error", 500}, {"401 Unauthorized", 401}};
    for (const auto &[status, code] : cases) {
        LoopbackServer server(Answer(HttpReply(status, "", "<h1>erro</h1>")));
        THttpClient client;
        client.SetTimeOut(5000);
        int failures = 0, successes = 0, authentications = 0;
        client.OnFailure = [&](THttpClient &, THttpRequestKind kind) {
            // Only failures reported with the Post kind are counted, so the check below also
            // proves which kind the handler receives.
            failures += kind == THttpRequestKind::Post;
        };
        client.OnSuccess = [&](THttpClient &, THttpRequestKind) { ++successes; };
        client.OnAuthenticationNeeded = [&](THttpClient &) { ++authentications; };
        EXPECT_EQ(ErrorOf([&] { client.Post(server.Url("/x.asp"), "a=1&"); }), "no error");
        EXPECT_EQ(client.Body(), "<h1>erro</h1>") << code;
        EXPECT_EQ(client.StatusCode(), code);
        EXPECT_EQ(client.Header(), "HTTP/1.0 " + status + "\r\n");
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(authentications, code == 401 ? 1 : 0);
    }
}

// A reply whose first bytes are not a status line has no header and status 0; every byte, line
// breaks included, becomes the body.
TEST(HttpClient, ReplyNotStartingWithHttIsAllBody) {
    LoopbackServer server(Answer("NOUSER\r\nmais"));
    THttpClient client;
    client.SetTimeOut(5000);
    client.Post(server.Url("/xadrez/login.asp"), "login=x&");
    EXPECT_EQ(client.Header(), "");
    EXPECT_EQ(client.Body(), "NOUSER\r\nmais");
    EXPECT_EQ(client.StatusCode(), 0);
}

// The client ignores Content-Length and reads until the server closes: all 300003 bytes arrive
// though the header announces 2. The announced 2 is still kept in ReplyValues, and OnPacketRecvd
// fires at least once.
TEST(HttpClient, BodyIsReadUntilCloseWhateverContentLengthSays) {
    QByteArray big(300000, 'x');
    big += "fim";
    // This header line ends with a bare LF, and the length on it is still read.
    LoopbackServer server(Answer(HttpReply("200 OK", "Content-Length: 2\n", big)));
    THttpClient client;
    client.SetTimeOut(5000);
    int pieces = 0;
    client.OnPacketRecvd = [&](THttpClient &) { ++pieces; };
    client.Get(server.Url("/grande.txt"));
    EXPECT_EQ(client.BodyBytes(), big);
    EXPECT_EQ(client.ReplyValues().contentLength, 2);
    EXPECT_GE(pieces, 1);
}

TEST(HttpClient, CloseWithoutAReplyFailsAtOnce) {
    // A server that reads the request and closes (a restarting server, a failing proxy), or
    // closes after fewer bytes than a status line starts with, will send nothing more: the
    // request fails with that news rather than waiting for its time-out, which here is long
    // enough that a wait would end in a different error.
    for (const QByteArray &sent : {QByteArray(), QByteArray("HT")}) {
        LoopbackServer server(Answer(sent));
        THttpClient client;
        client.SetTimeOut(5000);
        EXPECT_EQ(ErrorOf([&] { client.Post(server.Url("/x.asp"), "a=1&"); }).toStdString(),
                  THttpClient::ClosedWithoutReplyText)
            << sent.constData();
        EXPECT_EQ(server.requests.size(), 1) << "the request was read before the close";
        // After this failure Body and Header keep a new client's defaults, "Default.htm" and
        // "Head.txt", rather than being emptied.
        EXPECT_EQ(client.Body(), "Default.htm");
        EXPECT_EQ(client.Header(), "Head.txt");
        EXPECT_FALSE(client.IsConnected());
    }
}

// The server writes a reply and keeps the socket open, and the body is 4 bytes while
// Content-Length says 5. The read can only end at the time-out, which aborts the capture with
// ESocketAbort. Body and StatusCode still hold what had arrived, and the connection is closed.
TEST(HttpClient, ServerKeepingTheConnectionOpenAbortsTheCaptureKeepingTheBody) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &) {
        peer.write(HttpReply("200 OK", "Content-Length: 5\r\n", "1\t42"));
    });
    THttpClient client;
    client.SetTimeOut(kShortTimeOut);
    try {
        client.Get(server.Url("/xadrez/chgetlance.asp"));
        FAIL() << "the read ended although the server kept the connection";
    } catch (const ESocketAbort &error) {
        EXPECT_EQ(error.Text(), "Socket capture aborted");
    }
    EXPECT_EQ(client.Body(), "1\t42");
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_FALSE(client.IsConnected());
}

// A refused connection throws ESocketError before any reply, so the client's default Body and
// Header stay as they were.
TEST(HttpClient, NewClientThatFailsKeepsDefaultBody) {
    THttpClient client;
    client.SetTimeOut(5000);
    const QString url = QStringLiteral("http://127.0.0.1:%1/xadrez/login.asp").arg(ClosedPort());
    try {
        client.Post(url, "login=a&");
        FAIL() << "a closed port answered";
    } catch (const ESocketError &error) {
        EXPECT_EQ(error.Text(), "Connection Failed");
        EXPECT_EQ(error.Code(), 10061);
    }
    EXPECT_EQ(client.Body(), "Default.htm");
    EXPECT_EQ(client.Header(), "Head.txt");
    // An empty host between "//" and the path fails as Null Remote Address, and Body still holds
    // the default afterwards.
    EXPECT_EQ(ErrorOf([&] { client.Get("http:///sem-host.asp"); }), "Null Remote Address");
    EXPECT_EQ(client.Body(), "Default.htm");
}

// Each case answers the Post with a redirect and a cookie, and the client follows with a Get that
// sends the cookie back, with no Content-Length and no data. An absolute Location, a path, and a
// bare name resolved against the posted path's directory /a/ are all followed, for 301, 302 and
// 303.
TEST(HttpClient, RedirectsAreFollowedAsGetWithTheCookie) {
    struct Case {
        QByteArray status;
        QString location; // "%1" stands for the server's port
        QByteArray followed;
    } cases[] = {
        {"302 Found", "http://127.0.0.1:%1/b/fim.asp", "GET /b/fim.asp HTTP/1.0"},
        {"301 Moved", "/b/fim.asp", "GET /b/fim.asp HTTP/1.0"},
        {"302 Found", "fim.asp?x=1", "GET /a/fim.asp?x=1 HTTP/1.0"},
        {"303 See Other", "/b/fim.asp", "GET /b/fim.asp HTTP/1.0"},
    };
    for (const Case &c : cases) {
        // The script needs the port, which exists only once the server is built, so it reads it
        // through this pointer, set right after construction; no request can reach the script
        // before then.
        LoopbackServer *self = nullptr;
        LoopbackServer server([&](QTcpSocket &peer, const QByteArray &request) {
            if (!request.startsWith("POST")) {
                LoopbackServer::ReplyAndClose(peer, HttpReply("200 OK", "", "fim"));
                return;
            }
            const QByteArray location =
                QString(c.location).replace("%1", QString::number(self->Port())).toUtf8();
            LoopbackServer::ReplyAndClose(
                peer, HttpReply(c.status,
                                "Set-Cookie: sessao=42; path=/\r\nLocation: " + location + "\r\n",
                                "movido"));
        });
        self = &server;
        THttpClient client;
        client.SetTimeOut(5000);
        client.Post(server.Url("/a/inicio.asp"), "dados=1&");
        ASSERT_EQ(server.requests.size(), 2) << c.location.toStdString();
        EXPECT_EQ(RequestLine(server.requests[1]), c.followed);
        EXPECT_TRUE(server.requests[1].contains("Cookie: sessao=42\r\n"));
        EXPECT_FALSE(server.requests[1].contains("Content-Length"));
        EXPECT_TRUE(server.requests[1].endsWith("\r\n\r\n"));
        EXPECT_EQ(client.Body(), "fim");
        EXPECT_EQ(client.StatusCode(), 200);
    }
}

// When OnRedirect returns false the client stops at the first reply and keeps the redirect's own
// body. With no handler, a Location pointing to itself is followed kMaxRedirects times, so the
// second Get adds 1 + kMaxRedirects requests and the last 302 reply is what remains.
TEST(HttpClient, RedirectMayBeRefusedAndLoopsStop) {
    LoopbackServer server(Answer(HttpReply("302 Found", "Location: /volta.asp\r\n", "de novo")));
    THttpClient client;
    client.SetTimeOut(5000);
    client.OnRedirect = [](THttpClient &) { return false; };
    client.Get(server.Url("/volta.asp"));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(client.Body(), "de novo");

    client.OnRedirect = nullptr;
    client.Get(server.Url("/volta.asp"));
    EXPECT_EQ(server.requests.size(), 2 + THttpClient::kMaxRedirects);
    EXPECT_EQ(client.StatusCode(), 302);
    EXPECT_EQ(client.Body(), "de novo");
}

TEST(HttpClient, EventsRunDuringTheWaitAndMayMakeOtherRequests) {
    // The post is answered only after a timer handler, running inside the client's wait, has
    // made a request of its own on another client.
    QString inner;
    LoopbackServer server([&](QTcpSocket &peer, const QByteArray &request) {
        if (!request.startsWith("POST")) {
            LoopbackServer::ReplyAndClose(peer, HttpReply("200 OK", "", "interna"));
            return;
        }
        // The answer is deferred to a zero timer so the script returns first; the nested Get runs
        // its own wait inside the outer one, and only then is the Post answered.
        QTimer::singleShot(0, &peer, [&] {
            THttpClient other;
            other.SetTimeOut(5000);
            other.Get(server.Url("/interna.asp"));
            inner = other.Body();
            LoopbackServer::ReplyAndClose(peer, HttpReply("200 OK", "", "externa"));
        });
    });
    THttpClient client; // no time-out: only the server's answer ends the wait
    client.Post(server.Url("/externa.asp"), "a=1&");
    EXPECT_EQ(inner, "interna");
    EXPECT_EQ(client.Body(), "externa");
    // One Post plus the nested Get.
    EXPECT_EQ(server.requests.size(), 2);
}

// The server never answers and the client has no time-out, so only Cancel, run by the timer inside
// the wait, ends Post with the cancelled error. The defaults stay and the socket ends closed.
TEST(HttpClient, CancelFromAHandlerEndsAWaitWithoutTimeOut) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    THttpClient client;
    QTimer::singleShot(50, [&] { client.Cancel(); });
    EXPECT_EQ(ErrorOf([&] { client.Post(server.Url("/x.asp"), "a=1&"); }),
              "Wait for response Cancelled");
    EXPECT_EQ(client.Body(), "Default.htm");
    EXPECT_FALSE(client.IsConnected());
    client.Cancel(); // with no wait in progress: nothing happens
}

// The zero timer fires inside the Post's wait, and a Get on the same busy client is refused at
// once with the in-progress error. The Post still finishes, and the server sees only its request.
TEST(HttpClient, SecondRequestOnABusyClientIsRefused) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &) {
        // Answering 20 ms later keeps the Post waiting long enough for the zero timer to run.
        QTimer::singleShot(20, &peer, [&peer] {
            LoopbackServer::ReplyAndClose(peer, HttpReply("200 OK", "", "primeira"));
        });
    });
    THttpClient client;
    client.SetTimeOut(5000);
    QString refused;
    QTimer::singleShot(0, [&] { refused = ErrorOf([&] { client.Get(server.Url("/b.asp")); }); });
    client.Post(server.Url("/a.asp"), "a=1&");
    EXPECT_EQ(refused, "10036:Operation now in progress");
    EXPECT_EQ(client.Body(), "primeira");
    EXPECT_EQ(server.requests.size(), 1);
}

// Disconnect during the wait ends it the same way Cancel does, with the same error.
TEST(HttpClient, DisconnectFromAHandlerCancelsTheWait) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    THttpClient client;
    QTimer::singleShot(50, [&] { client.Disconnect(); });
    EXPECT_EQ(ErrorOf([&] { client.Get(server.Url("/x.asp")); }), "Wait for response Cancelled");
}

// Deleting the client from inside its own wait still ends Get with the cancelled error; QPointer
// confirms the object is really gone.
TEST(HttpClient, ClientDestroyedDuringItsWaitThrowsWithoutTouchingIt) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    auto *client = new THttpClient;
    QPointer<THttpClient> watch(client);
    QTimer::singleShot(50, [&] { delete client; });
    EXPECT_EQ(ErrorOf([&] { client->Get(server.Url("/x.asp")); }), "Wait for response Cancelled");
    EXPECT_TRUE(watch.isNull());
}

TEST(HttpClient, ARequestWhileTheProgramQuitsEndsAtOnce) {
    // Once the program is quitting, event loops return at once; a request made then (a
    // window closed inside another wait) must end instead of spinning for ever.
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    THttpClient client;
    client.SetTimeOut(60000);
    QString error;
    // exit is asked before the Post starts, so the Post begins while the program is quitting. exec
    // returns once this handler is done, and the test only checks that the Post failed rather than
    // returning normally.
    QTimer::singleShot(0, [&] {
        QCoreApplication::exit(0);
        error = ErrorOf([&] { client.Post(server.Url("/includes/rec.asp"), "indexpos=0"); });
    });
    QCoreApplication::exec();
    EXPECT_NE(error, "no error");
}
