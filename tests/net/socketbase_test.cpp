/*
 * Tests TSocketBase against a LoopbackServer: connecting and its events, and reads by line, by
 * count and until close. It also covers refused operations, host lookup and replacement, status
 * reports, and an exception thrown by an event handler surfacing from a blocking call.
 */
#include "errorof.h"
#include "loopbackserver.h"
#include "socketbase.h"

#include <gtest/gtest.h>

namespace {

// Aims the socket at the server's loopback port; Connect must still be called.
void PointAt(TSocketBase &socket, const LoopbackServer &server) {
    socket.SetHost("127.0.0.1");
    socket.SetPort(server.Port());
}

} // namespace

TEST(SocketBase, ReadsLinesBytesAndTheRestUntilClose) {
    LoopbackServer server([](QTcpSocket &peer, const QByteArray &) {
        LoopbackServer::ReplyAndClose(peer, "linha um\r\nABCDEresto");
    });
    TSocketBase socket;
    PointAt(socket, server);
    socket.SetTimeOut(5000);
    int connects = 0, disconnects = 0;
    socket.OnConnect = [&](TSocketBase &) { ++connects; };
    socket.OnDisconnect = [&](TSocketBase &) { ++disconnects; };
    socket.Connect();
    EXPECT_TRUE(socket.IsConnected());
    // Writeln adds a line end, so the server records the text followed by another CRLF, which
    // completes its header.
    socket.Writeln("GET / HTTP/1.0\r\n");

    // ReadLn keeps the line end, Read takes an exact count, and CaptureString takes the rest until
    // the peer closes. After that, reads give empty arrays, the socket counts as disconnected, and
    // each event has fired once.
    EXPECT_EQ(socket.ReadLn(), "linha um\r\n");
    EXPECT_EQ(socket.Read(2), "AB");
    EXPECT_EQ(socket.Read(3), "CDE");
    EXPECT_EQ(socket.CaptureString(), "resto");
    EXPECT_EQ(socket.ReadLn(), "");
    EXPECT_EQ(socket.Read(0), "");
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(socket.PeerClosed());
    EXPECT_EQ(server.requests, QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"});
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(disconnects, 1);
}

TEST(SocketBase, RefusesToConnectTwiceOrWriteUnconnected) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    TSocketBase socket;
    // Writing before Connect throws at once; a second Connect while connected is refused, and
    // after Disconnect a new Connect works.
    EXPECT_EQ(ErrorOf([&] { socket.Write("x"); }), "10057:Socket is not connected");
    PointAt(socket, server);
    socket.Connect();
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), "Already connected");
    socket.Disconnect();
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), "no error");
}

// OnConnectionFailed runs before Connect throws the refusal.
TEST(SocketBase, RefusedConnectionFailsAfterItsEvent) {
    TSocketBase socket;
    socket.SetHost("127.0.0.1");
    socket.SetPort(ClosedPort());
    int failures = 0;
    socket.OnConnectionFailed = [&](TSocketBase &) { ++failures; };
    try {
        socket.Connect();
        FAIL() << "connected to a closed port";
    } catch (const ESocketError &error) {
        EXPECT_EQ(error.Text(), "Connection Failed");
        EXPECT_EQ(error.Code(), 10061);
    }
    EXPECT_EQ(failures, 1);
}

TEST(SocketBase, HostNamesAreLookedUp) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    TSocketBase socket;
    socket.SetHost("localhost");
    socket.SetPort(server.Port());
    socket.SetTimeOut(10000);
    QHostAddress resolved;
    socket.OnHostResolved = [&](TSocketBase &, const QHostAddress &address) { resolved = address; };
    socket.Connect();
    // The name localhost resolves to the IPv4 loopback address, and OnHostResolved receives it.
    EXPECT_EQ(resolved, QHostAddress(QHostAddress::LocalHost));
}

// With no host, Connect fails. OnInvalidHost may set a host and return true to retry, but it is
// asked only once per Connect, so a handler that returns true without fixing the host still ends
// in the error.
TEST(SocketBase, InvalidHostMayBeReplacedOnce) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    TSocketBase socket;
    socket.SetPort(server.Port());
    socket.SetTimeOut(10000);
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), "Null Remote Address");

    int asked = 0;
    socket.OnInvalidHost = [&](TSocketBase &self) {
        ++asked;
        self.SetHost("127.0.0.1");
        return true;
    };
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), "no error");
    EXPECT_EQ(asked, 1);
    socket.Disconnect();

    socket.SetHost("");
    asked = 0;
    socket.OnInvalidHost = [&](TSocketBase &) { return ++asked < 5; };
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), "Null Remote Address");
    EXPECT_EQ(asked, 1);
}

// LastStatus is set even when nothing is reported, but OnStatus hears texts only at a high enough
// report level: none at the default, "Connected" at level 2.
TEST(SocketBase, StatusTextsReachTheHandlerUpToTheReportLevel) {
    LoopbackServer server([](QTcpSocket &, const QByteArray &) {});
    TSocketBase socket;
    PointAt(socket, server);
    QStringList heard;
    socket.OnStatus = [&](TSocketBase &, const QString &text) { heard << text; };
    socket.Connect();
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(socket.LastStatus(), "Connected");
    socket.Disconnect();
    socket.SetReportLevel(2);
    socket.Connect();
    EXPECT_EQ(heard, QStringList{"Connected"});
}

TEST(SocketBase, ExceptionOfAnEventHandlerIsThrownByTheWait) {
    LoopbackServer server(
        [](QTcpSocket &peer, const QByteArray &) { LoopbackServer::ReplyAndClose(peer, "x"); });
    TSocketBase socket;
    PointAt(socket, server);
    // An exception thrown by DataArrival during the wait comes out of the blocking call that was
    // waiting, here CaptureString.
    socket.DataArrival = [](TSocketBase &) { throw ESocketError("handler failed"); };
    socket.Connect();
    socket.Write("GET / HTTP/1.0\r\n\r\n");
    EXPECT_EQ(ErrorOf([&] { socket.CaptureString(); }), "handler failed");
}
