// Waiting reads against the real program over loopback: a held relay read or game poll is
// answered by the line or the ending that comes during its wait, by its wait's end, or by
// the server stopping; and no client holds more of them than its share.

#include "gamedatabase.h"
#include "passwordhasher.h"
#include "rawhttp.h"
#include "serverprocess.h"
#include "waitingread.h"

#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

/// The body of a relay read of `game` from line `from` that waits `wait` seconds.
std::string WaitingRelayRead(int game, int from, const std::string &wait) {
    return "arq=\\xadrez\\games\\" + std::to_string(game) +
           ".txt&indexpos=" + std::to_string(from) + "&espera=" + wait + "&";
}

/// The body of a game poll of `game` by `side` ("1" white, "2" black) that waits.
std::string WaitingPoll(int game, const std::string &side, const std::string &wait) {
    return "txtcod=" + std::to_string(game) + ".txt&txtid=" + side + "&txtmsn=&espera=" + wait +
           "&";
}

/// A waiting request sent on a socket of its own, left unread until the test reads or
/// drops it.
class HeldRequest {
public:
    HeldRequest(int port, const std::string &source, const std::string &target,
                const std::string &body)
        : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr *>(&from), sizeof from);
        connect(m_socket, reinterpret_cast<sockaddr *>(&to), sizeof to);
        const std::string request = "POST " + target +
                                    " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-type: "
                                    "application/x-www-form-urlencoded\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        send(m_socket, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ~HeldRequest() { Drop(); }
    HeldRequest(const HeldRequest &) = delete;
    HeldRequest &operator=(const HeldRequest &) = delete;

    /// The client leaves without reading its reply.
    void Drop() {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }
    /// The whole reply, read until the server closes the connection.
    std::string Reply() {
        std::string reply;
        char buffer[4096];
        for (ssize_t got; (got = recv(m_socket, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(got));
        return reply;
    }

private:
    int m_socket;
};

class ServerWaitingTest : public ::testing::Test {
protected:
    /// Prepares `games` games between two accounts each (logins "wN" and "bN", password
    /// "segredo1"), or all with white "w0" when `oneWhite`, and starts the server.
    void StartWith(int games, bool oneWhite = false) {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        const PasswordHasher hasher(PasswordHasher::Cost::Minimal);
        const std::string hash = *hasher.Hash("segredo1");
        int white = 0;
        for (int n = 0; n < games; ++n) {
            int black = 0;
            int number = 0;
            if (n == 0 || !oneWhite)
                ASSERT_EQ(database.AddUser("w" + std::to_string(n), "Branco " + std::to_string(n),
                                           hash, &white),
                          GameDatabase::Outcome::Done);
            ASSERT_EQ(database.AddUser("b" + std::to_string(n), "Preto " + std::to_string(n), hash,
                                       &black),
                      GameDatabase::Outcome::Done);
            ASSERT_EQ(database.CreateStartedGame(white, black, &number),
                      GameDatabase::Outcome::Done);
            games_.push_back(number);
            whites_.push_back(white);
            blacks_.push_back(black);
        }
        ASSERT_TRUE(server.Start()) << server.ErrorText();
    }

    RawReply Post(const std::string &target, const std::string &body,
                  const std::string &source = "") {
        RawHttp http(server.Port());
        http.sourceAddress = source;
        http.timeoutMilliseconds = 60000;
        return http.Post(target, body);
    }

    /// Posts on a thread of its own; the reply comes when the server answers.
    std::future<RawReply> PostLater(const std::string &target, const std::string &body,
                                    const std::string &source = "", const std::string &token = "") {
        return std::async(std::launch::async, [=, port = server.Port()] {
            RawHttp http(port);
            http.sourceAddress = source;
            http.session = token;
            http.timeoutMilliseconds = 60000;
            return http.Post(target, body);
        });
    }

    /// Whether the server's count of held reads reaches `count` within ten seconds.
    bool HeldReadsReach(int count) {
        const std::string line = "xadrez_waiting_reads " + std::to_string(count) + "\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (RawHttp(server.Port()).Get("/metricas").body.find(line) == std::string::npos)
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }

    ServerProcess server;
    std::vector<int> games_;
    std::vector<int> whites_;
    std::vector<int> blacks_;
};

TEST_F(ServerWaitingTest, AHeldReadIsAnsweredByTheLineOrTheEndingThatComesDuringItsWait) {
    StartWith(1);
    const int game = games_[0];
    auto read = PostLater("/includes/rec.asp", WaitingRelayRead(game, 0, "20"));
    auto poll = PostLater("/xadrez/chgetlance.asp", WaitingPoll(game, "2", "20"));
    ASSERT_TRUE(HeldReadsReach(2));
    EXPECT_EQ(Post("/includes/env.asp",
                   "arq=\\xadrez\\games\\" + std::to_string(game) + ".txt&msg=0-PLAY-E2E4-900&")
                  .body,
              "OK");
    const RawReply line = read.get();
    EXPECT_EQ(line.status, 200);
    EXPECT_EQ(line.body, "0-PLAY-E2E4-900");

    // The ending reaches the waiting poll, and a waiting relay read that finds no line says
    // that the game pages have news.
    EXPECT_EQ(Post("/xadrez/chsetcommand.asp",
                   "txtcod=" + std::to_string(game) + ".txt&txtid=1&txtcmd=130&txtmsg=&")
                  .status,
              200);
    EXPECT_EQ(poll.get().body, "130");
    const RawReply news = Post("/includes/rec.asp", WaitingRelayRead(game, 1, "20"));
    EXPECT_EQ(news.body, "<NOT>");
    EXPECT_EQ(news.HeaderValue(WaitingRead::NewsHeader), WaitingRead::GameNews);
}

TEST_F(ServerWaitingTest, AnInvitationReachesTheInvitedPlayersHeldPingAtOnce) {
    StartWith(1);
    const int white = whites_[0];
    const int black = blacks_[0];
    const std::string ping = "txtcod=" + std::to_string(black) + "&act=ping&";
    Post("/xadrez/logs.asp", "txtcod=" + std::to_string(white) + "&act=ping&");
    Post("/xadrez/logs.asp", ping);
    auto held = PostLater("/xadrez/logs.asp", ping + "espera=25&");
    ASSERT_TRUE(HeldReadsReach(1));
    ASSERT_EQ(Post("/xadrez/games.asp", "txtcod=" + std::to_string(white) +
                                            "&txtcod2=" + std::to_string(black) + "&act=new&")
                  .body,
              "OK");
    const RawReply list = held.get();
    EXPECT_EQ(list.status, 200);
    EXPECT_NE(list.body.find(std::to_string(white) + "\tBranco 0\t1\t"), std::string::npos)
        << list.body;
}

TEST_F(ServerWaitingTest, AHeldReadOutlivesTheRequestTimeAndEndsAsAPollAtTheEndOfItsWait) {
    // A held read is a complete request: neither the server's nor the library's time for
    // a request cuts it.
    server.extraArguments = {"--request-seconds", "1"};
    StartWith(1);
    const RawReply read = Post("/includes/rec.asp", WaitingRelayRead(games_[0], 0, "3"));
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, "<NOT>");
    EXPECT_EQ(read.HeaderValue(WaitingRead::NewsHeader), "");
    const RawReply poll = Post("/xadrez/chgetlance.asp", WaitingPoll(games_[0], "1", "2"));
    EXPECT_EQ(poll.status, 200);
    EXPECT_EQ(poll.body, "");
}

TEST_F(ServerWaitingTest, AWaitThatIsNoNumberOfSecondsIsRefused) {
    StartWith(1);
    for (const std::string wait : {"-5", "abc", "", "1.5", "99999999999999"}) {
        EXPECT_EQ(Post("/includes/rec.asp", WaitingRelayRead(games_[0], 0, wait)).status, 400)
            << wait;
        EXPECT_EQ(Post("/xadrez/chgetlance.asp", WaitingPoll(games_[0], "1", wait)).status, 400)
            << wait;
    }
}

TEST_F(ServerWaitingTest, StoppingTheServerAnswersEveryHeldRead) {
    StartWith(3);
    std::vector<std::future<RawReply>> reads;
    for (const int game : games_)
        reads.push_back(PostLater("/includes/rec.asp", WaitingRelayRead(game, 0, "25")));
    ASSERT_TRUE(HeldReadsReach(3));
    EXPECT_EQ(server.Stop(), 0);
    for (auto &read : reads) {
        const RawReply reply = read.get();
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "<NOT>");
    }
}

TEST_F(ServerWaitingTest, OneAddressHoldsOnlyItsShareAndTheRestAreRefusedNotCut) {
    // 64 connections per address by default, of which a quarter may be held reads.
    constexpr int Share = 16;
    StartWith(Share + 4);
    std::vector<std::unique_ptr<HeldRequest>> held;
    for (int n = 0; n < Share; ++n)
        held.push_back(std::make_unique<HeldRequest>(server.Port(), "127.0.0.7",
                                                     "/xadrez/chgetlance.asp",
                                                     WaitingPoll(games_[n], "1", "25")));
    ASSERT_TRUE(HeldReadsReach(Share));
    // Once the share is held, more from that address are refused at once; the address's
    // other requests and other addresses are served.
    EXPECT_EQ(
        Post("/xadrez/chgetlance.asp", WaitingPoll(games_[Share], "1", "1"), "127.0.0.7").status,
        429);
    EXPECT_EQ(
        Post("/includes/rec.asp", WaitingRelayRead(games_[Share + 1], 0, "0"), "127.0.0.7").body,
        "<NOT>");
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", WaitingPoll(games_[Share + 2], "1", "1"), "127.0.0.8")
                  .status,
              200);

    // Clients that leave give their places back without waiting for their wait's end.
    for (auto &request : held)
        request->Drop();
    EXPECT_TRUE(HeldReadsReach(0));
    EXPECT_EQ(
        Post("/xadrez/chgetlance.asp", WaitingPoll(games_[Share], "1", "1"), "127.0.0.7").status,
        200);
}

TEST_F(ServerWaitingTest, ANewerReadOfTheSamePlayerReplacesTheOlderAndASessionHoldsAFew) {
    server.sessions = true;
    StartWith(6, true);
    const RawReply login = Post("/xadrez/login.asp", "txtlogin=w0&txtpws=segredo1&");
    const std::string token = login.body.substr(login.body.rfind('\t') + 1);
    ASSERT_FALSE(token.empty()) << login.body;

    // The same player's second waiting poll of a game answers the first at once.
    auto older =
        PostLater("/xadrez/chgetlance.asp", WaitingPoll(games_[0], "1", "25"), "127.0.0.9", token);
    ASSERT_TRUE(HeldReadsReach(1));
    auto newer =
        PostLater("/xadrez/chgetlance.asp", WaitingPoll(games_[0], "1", "25"), "127.0.0.10", token);
    const RawReply replaced = older.get();
    EXPECT_EQ(replaced.status, 200);
    EXPECT_EQ(replaced.body, "");

    // Four held for one session, from any address; the fifth is refused.
    std::vector<std::future<RawReply>> more;
    for (int n = 1; n < 4; ++n)
        more.push_back(PostLater("/xadrez/chgetlance.asp", WaitingPoll(games_[n], "1", "25"),
                                 "127.0.0." + std::to_string(10 + n), token));
    ASSERT_TRUE(HeldReadsReach(4));
    RawHttp http(server.Port());
    http.session = token;
    http.sourceAddress = "127.0.0.20";
    const RawReply refused = http.Post("/xadrez/chgetlance.asp", WaitingPoll(games_[4], "1", "1"));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, "");
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(newer.get().status, 200);
    for (auto &held : more)
        EXPECT_EQ(held.get().status, 200);
}

TEST_F(ServerWaitingTest, ASpectatorsWaitingReadIsHeldLikeAPlayers) {
    // b1 plays the second game only: it watches the first.
    server.sessions = true;
    StartWith(2, true);
    const RawReply login = Post("/xadrez/login.asp", "txtlogin=b1&txtpws=segredo1&");
    const std::string token = login.body.substr(login.body.rfind('\t') + 1);
    ASSERT_FALSE(token.empty()) << login.body;
    auto watching =
        PostLater("/xadrez/assistir.asp",
                  "txtcod=" + std::to_string(games_[0]) + "&act=lances&indexpos=0&espera=25&",
                  "127.0.0.9", token);
    // Answered at once, the spectator's window would read again in a loop.
    EXPECT_TRUE(HeldReadsReach(1));
    EXPECT_EQ(server.Stop(), 0);
    const RawReply ended = watching.get();
    EXPECT_EQ(ended.status, 200);
    EXPECT_EQ(ended.body, "<NOT>");
}

} // namespace
