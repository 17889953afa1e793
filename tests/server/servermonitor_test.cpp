// The health and metrics pages of a real xadrez-server, as a host's monitor reads them.

#include "gamedatabase.h"
#include "rawhttp.h"
#include "serverprocess.h"
#include "sqliteconnection.h"

#include <gtest/gtest.h>

namespace {

/// A GET of a monitoring page, with an X-Real-IP line when `client` is given.
RawReply Monitor(const ServerProcess &server, const std::string &page,
                 const std::string &client = {}) {
    // A fresh RawHttp per call; the request is HTTP/1.0 with no Host line, and the final CRLF ends
    // the header block.
    return RawHttp(server.Port())
        .Send("GET " + page + " HTTP/1.0\r\n" +
              (client.empty() ? std::string() : "X-Real-IP: " + client + "\r\n") + "\r\n");
}

} // namespace

TEST(ServerMonitor, TheHealthAndMetricsPagesTellHowTheServerDoes) {
    ServerProcess server;
    {
        // The database is filled before Start, in a scope of its own so this GameDatabase is gone
        // before the server uses the file.
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        int white = 0;
        int black = 0;
        ASSERT_EQ(database.AddUser("ana", "Ana", "-", &white), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", "-", &black), GameDatabase::Outcome::Done);
        // The started game between the two users is what later shows as xadrez_games_live 1.
        ASSERT_EQ(database.CreateStartedGame(white, black), GameDatabase::Outcome::Done);
        // The open invitation goes the other way, from black to white, next to the started game,
        // and is not expected among the live games.
        ASSERT_EQ(database.CreateInvitation(black, white), GameDatabase::Outcome::Done);
    }
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    // One ping for each of the two user codes: two logs.asp replies with status 200, and two
    // players on line for the gauge.
    for (const char *code : {"1", "2"})
        ASSERT_EQ(
            http.Post("/xadrez/logs.asp", std::string("txtcod=") + code + "&act=ping&").status,
            200);
    // A wrong password and an unknown login each add one to xadrez_logins_failed_total, which
    // reaches 2, and both still count as login.asp replies with status 200.
    EXPECT_EQ(http.Post("/xadrez/login.asp", "txtlogin=ana&txtpws=errada&").body, "NOPASS");
    EXPECT_EQ(http.Post("/xadrez/login.asp", "txtlogin=eva&txtpws=1234&").body, "NOUSER");
    // An unknown page is counted under the label "other" with status 404 and also as a refusal
    // with the reason "no such page".
    EXPECT_EQ(http.Post("/xadrez/nada.asp", "").status, 404);

    // This health read is the one /saude request the metrics report; the metrics request itself is
    // not among the expected lines.
    const RawReply health = Monitor(server, "/saude");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "xadrez-server " XADREZ_SERVER_VERSION "\n");

    const RawReply metrics = Monitor(server, "/metricas");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.HeaderValue("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    // Each expected line is searched anywhere in the body, so the order of the lines and any extra
    // lines do not matter.
    for (const char *line : {
             "# TYPE xadrez_requests_total counter\n",
             "xadrez_requests_total{page=\"/xadrez/logs.asp\",status=\"200\"} 2\n",
             "xadrez_requests_total{page=\"/xadrez/login.asp\",status=\"200\"} 2\n",
             "xadrez_requests_total{page=\"/saude\",status=\"200\"} 1\n",
             "xadrez_requests_total{page=\"other\",status=\"404\"} 1\n",
             "xadrez_refused_requests_total{reason=\"no such page\"} 1\n",
             "xadrez_logins_failed_total 2\n",
             "# TYPE xadrez_players_on_line gauge\nxadrez_players_on_line 2\n",
             "xadrez_games_live 1\n",
         })
        EXPECT_NE(metrics.body.find(line), std::string::npos) << line << metrics.body;
    // The leading newline ties the match to the start of a line. std::stoll reads the digits after
    // the name and stops at the line's end.
    const std::string sizeLine = "\nxadrez_database_bytes ";
    const std::size_t size = metrics.body.find(sizeLine);
    ASSERT_NE(size, std::string::npos);
    EXPECT_GT(std::stoll(metrics.body.substr(size + sizeLine.size())), 4096);
}

// With --behind-proxy the address in X-Real-IP decides, and only loopback and the address given to
// --monitor-from may read. Each case is tried on both pages.
TEST(ServerMonitor, OnlyThisMachineAndTheNamedMonitorsReadThePages) {
    ServerProcess server;
    // Behind a proxy the client the proxy names counts; the addresses are only named in a
    // header line, every connection is on loopback.
    server.extraArguments = {"--behind-proxy", "--monitor-from", "198.51.100.7"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const struct {
        const char *client; // empty: the proxy's own machine, naming nobody
        int status;
    } cases[] = {
        {"", 200},
        {"127.0.0.1", 200},
        {"198.51.100.7", 200},
        {"203.0.113.9", 403},
        {"::ffff:203.0.113.9", 403},
    };
    // A mapped IPv6 form of a refused address is refused too, and no X-Real-IP line at all counts
    // as the proxy's own loopback machine.
    for (const auto &c : cases)
        for (const char *page : {"/saude", "/metricas"}) {
            const RawReply reply = Monitor(server, page, c.client);
            EXPECT_EQ(reply.status, c.status) << page << " " << c.client;
            // A refused monitoring read gets a 403 with an empty body, so nothing about the server
            // leaks.
            if (c.status == 403) {
                EXPECT_EQ(reply.body, "") << page << " " << c.client;
            }
        }
    // Without a proxy the header names nobody: the connection's own address counts.
    ServerProcess direct;
    ASSERT_TRUE(direct.Start()) << direct.ErrorText();
    // The connection's own loopback address is allowed, whatever the header names.
    EXPECT_EQ(Monitor(direct, "/saude", "203.0.113.9").status, 200);
}

TEST(ServerMonitor, TheHealthPageSaysWhenTheDatabaseDoesNotAnswer) {
    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    {
        // Another program holds the file's writes up, as a stuck writer would.
        SqliteConnection holder;
        ASSERT_TRUE(holder.Open(server.DatabasePath()));
        // BEGIN IMMEDIATE takes SQLite's write lock and keeps it until ROLLBACK, so the server's
        // database check cannot get through while it is held.
        ASSERT_TRUE(holder.Execute("BEGIN IMMEDIATE"));
        const RawReply health = Monitor(server, "/saude");
        // The page still names the version while it reports 503.
        EXPECT_EQ(health.status, 503);
        EXPECT_NE(health.body.find("xadrez-server " XADREZ_SERVER_VERSION), std::string::npos);
        // Once the lock is released, the same page goes back to 200.
        holder.Execute("ROLLBACK");
    }
    EXPECT_EQ(Monitor(server, "/saude").status, 200);
}
