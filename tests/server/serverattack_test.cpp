// A real xadrez-server under the attacks a hostile client on the internet could make, each
// bounded in count and time: the server must keep answering the programs.

#include "damagedfile.h"
#include "gamedatabase.h"
#include "gamereplay.h"
#include "httpfrontend.h"
#include "idleconnections.h"
#include "loginanswer.h"
#include "passwordhasher.h"
#include "presencepages.h"
#include "rawhttp.h"
#include "registrationlimit.h"
#include "relayline.h"
#include "relaypages.h"
#include "relayrefusal.h"
#include "serverprocess.h"
#include "session.h"
#include "sqliteconnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

/// A reply arrives well within this, however loaded the machine; before the front end was
/// event-driven a poll during the slow-client attack took 45 s.
constexpr int PromptReplyMilliseconds = 3000;

/// An open connection from a chosen loopback address that sends only what it is told.
class RawConnection {
public:
    RawConnection(int port, const char *from) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        bind(m_socket, reinterpret_cast<sockaddr *>(&source), sizeof source);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~RawConnection() { close(m_socket); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    /// Sends all the bytes; false when the server has closed the connection.
    bool Send(const std::string &bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    /// True when the server has closed the connection (or reset it).
    bool ClosedByServer() {
        pollfd waiting{m_socket, POLLIN, 0};
        char byte = 0;
        return poll(&waiting, 1, 0) > 0 && recv(m_socket, &byte, 1, MSG_DONTWAIT) <= 0;
    }

private:
    int m_socket;
};

/// The server's resident memory in kB.
long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string RelayFile(int game) {
    return "\\xadrez\\games\\" + std::to_string(game) + ".txt";
}

/// A form post for the registration page, with values that need no escaping.
std::string RegistrationBody(const std::string &login, const std::string &password) {
    return "txtlogin=" + login + "&txtnome=Nome+" + login + "&txtpws=" + password +
           "&txtpws2=" + password;
}

} // namespace

class ServerAttackTest : public ::testing::Test {
protected:
    /// Starts the server after the database holds two users and a started game.
    void StartWithGame(std::vector<std::string> arguments = {}) {
        {
            GameDatabase database;
            ASSERT_TRUE(database.Open(server.DatabasePath()));
            int white = 0;
            int black = 0;
            ASSERT_EQ(database.AddUser("w", "W", "-", &white), GameDatabase::Outcome::Done);
            ASSERT_EQ(database.AddUser("b", "B", "-", &black), GameDatabase::Outcome::Done);
            ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);
            ASSERT_EQ(database.AppendRelayLine(game, "0-PLAY-E2E4-1000"),
                      GameDatabase::Outcome::Done);
        }
        server.extraArguments = std::move(arguments);
        ASSERT_TRUE(server.Start()) << server.ErrorText();
    }

    /// A relay poll from 127.0.0.1 as the game window makes it.
    RawReply Poll() const {
        RawHttp http(server.Port());
        http.timeoutMilliseconds = PromptReplyMilliseconds;
        return http.Post("/includes/rec.asp", "arq=" + RelayFile(game) + "&indexpos=0&");
    }

    /// Registers a user from the browser page; the login reply of the right password.
    std::string Register(const std::string &login, const std::string &password) {
        const RawHttp http(server.Port());
        EXPECT_EQ(http.Post("/login/log_frm.asp?act=add", RegistrationBody(login, password)).status,
                  200);
        return Login(login, password, "127.0.0.1").body;
    }

    RawReply Login(const std::string &login, const std::string &password, const char *from) const {
        RawHttp http(server.Port());
        http.sourceAddress = from;
        return http.Post("/xadrez/login.asp", "txtlogin=" + login + "&txtpws=" + password + "&");
    }

    /// Whether a login reply lets the player in; a wait's words hold TABs too.
    static bool LoginAccepted(const RawReply &reply) {
        return LoginAnswer::Read(reply.body).kind == LoginAnswer::Reading::Accepted;
    }

    ServerProcess server;
    int game = 0;
};

TEST_F(ServerAttackTest, SlowAndIdleClientsNeitherHoldTheServerNorStayForever) {
    StartWithGame({"--request-seconds", "2"});
    // Slow clients spread over three addresses, each sending a byte at a time, and idle
    // ones that send nothing; more than the old server had threads.
    std::vector<std::unique_ptr<RawConnection>> slow;
    std::vector<std::unique_ptr<RawConnection>> idle;
    const char *attackers[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    for (int i = 0; i < 120; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.Port(), attackers[i % 3]));
        idle.push_back(std::make_unique<RawConnection>(server.Port(), attackers[i % 3]));
    }
    const std::string request = "POST /includes/env.asp HTTP/1.0\r\nContent-Length: 9999\r\n";
    for (std::size_t byte = 0; byte < 8; ++byte) {
        for (auto &connection : slow)
            connection->Send(request.substr(byte, 1));
        const RawReply poll = Poll();
        EXPECT_TRUE(poll.ok) << poll.error;
        EXPECT_EQ(poll.body, "0-PLAY-E2E4-1000");
        std::this_thread::sleep_for(200ms);
    }
    // Past the whole-request bound every one of them has been closed, trickling or not.
    std::this_thread::sleep_for(2500ms);
    int open = 0;
    for (auto *group : {&slow, &idle})
        for (auto &connection : *group)
            open += connection->ClosedByServer() ? 0 : 1;
    EXPECT_EQ(open, 0);
    EXPECT_TRUE(Poll().ok);
}

TEST_F(ServerAttackTest, OneAddressGetsOnlyItsShareOfConnections) {
    StartWithGame({"--connections-per-address", "16"});
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 40; ++i)
        idle.push_back(std::make_unique<RawConnection>(server.Port(), "127.0.0.2"));
    std::this_thread::sleep_for(300ms);
    int refused = 0;
    for (auto &connection : idle)
        refused += connection->ClosedByServer() ? 1 : 0;
    EXPECT_EQ(refused, 40 - 16);
    // Another address is served as usual.
    const RawReply poll = Poll();
    EXPECT_EQ(poll.body, "0-PLAY-E2E4-1000") << poll.error;
}

TEST_F(ServerAttackTest, ChunkedBodiesAndHeaderFloodsAreCutOffWithoutTheMemoryGrowing) {
    StartWithGame();
    const long before = ResidentKilobytes(server.Pid());
    constexpr std::size_t FloodBytes = 16 * 1024 * 1024;
    std::atomic<int> stopped = 0;
    auto flood = [&](bool chunked) {
        RawConnection connection(server.Port(), "127.0.0.2");
        std::string piece;
        if (chunked) {
            connection.Send("POST /includes/env.asp HTTP/1.1\r\nHost: x\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n");
            piece = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
        } else {
            connection.Send("POST /includes/env.asp HTTP/1.0\r\n");
            piece = "X-Filler: " + std::string(4000, 'x') + "\r\n";
        }
        std::size_t sent = 0;
        while (sent < FloodBytes && connection.Send(piece))
            sent += piece.size();
        stopped += sent < FloodBytes ? 1 : 0;
    };
    std::vector<std::thread> floods;
    for (int i = 0; i < 8; ++i)
        floods.emplace_back(flood, i % 2 == 0);
    for (auto &thread : floods)
        thread.join();
    EXPECT_EQ(stopped, 8) << "every flood was cut off before its end";
    const long after = ResidentKilobytes(server.Pid());
    EXPECT_LT(after - before, 8 * 1024) << before << " kB before, " << after << " kB after";
    EXPECT_EQ(Poll().body, "0-PLAY-E2E4-1000");
}

TEST_F(ServerAttackTest, ManyHeaderLinesAreRefused) {
    StartWithGame();
    std::string request = "POST /includes/rec.asp HTTP/1.0\r\n";
    for (int i = 0; i < 200; ++i)
        request += "X-" + std::to_string(i) + ": 1\r\n";
    const std::string body = "arq=" + RelayFile(game) + "&indexpos=0&";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const RawReply reply = RawHttp(server.Port()).Send(request);
    EXPECT_EQ(reply.status, 431) << reply.error;
    EXPECT_EQ(reply.body, "");
}

TEST_F(ServerAttackTest, ABurstOfSimultaneousGuessesGetsOnlyTheFreeTries) {
    StartWithGame();
    ASSERT_NE(Register("ana", "certa").find("\tNome"), std::string::npos);
    constexpr int Guesses = 40;
    std::atomic<int> accepted = 0;
    std::atomic<int> ready = 0;
    std::vector<std::thread> guessers;
    for (int i = 0; i < Guesses; ++i)
        guessers.emplace_back([&] {
            ++ready;
            while (ready < Guesses)
                std::this_thread::yield();
            accepted += LoginAccepted(Login("ana", "errada", "127.0.0.2")) ? 1 : 0;
        });
    for (auto &thread : guessers)
        thread.join();
    EXPECT_EQ(accepted, 0);
    // Had more than the free tries been tested, the account would wait 2 s or more (up to a
    // minute for all 40); with exactly the free tries it waits one second.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(LoginAccepted(Login("ana", "certa", "127.0.0.2")));
}

TEST_F(ServerAttackTest, AGuesserElsewhereDoesNotLockTheOwnerOut) {
    StartWithGame();
    ASSERT_NE(Register("ana", "certa").find("\tNome"), std::string::npos);
    std::atomic<bool> done = false;
    std::thread guesser([&] {
        while (!done)
            Login("ana", "errada", "127.0.0.2");
    });
    int accepted = 0;
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(250ms);
        accepted += LoginAccepted(Login("ana", "certa", "127.0.0.1"));
    }
    done = true;
    guesser.join();
    EXPECT_EQ(accepted, 8);
    EXPECT_EQ(LoginAnswer::Read(Login("ana", "certa", "127.0.0.2").body).kind,
              LoginAnswer::Reading::Wait)
        << "the guesser still waits";
}

TEST_F(ServerAttackTest, ARelayIsCappedAndOneReadReturnsABoundedReply) {
    const std::string line =
        RelayLine::WhiteName(std::string(RelayLine::MaximumLineLength - 8, 'x'));
    int stored = 0;
    {
        // A relay an older server let fill with long lines: the database's cap holds.
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        int white = 0;
        int black = 0;
        database.AddUser("w", "W", "-", &white);
        database.AddUser("b", "B", "-", &black);
        ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);
        while (database.AppendRelayLine(game, line) == GameDatabase::Outcome::Done)
            ++stored;
    }
    EXPECT_EQ(stored, static_cast<int>(GameDatabase::MaximumRelayBytes / line.size()));
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    // A move still fits; a line that neither moves nor decides finds no room.
    const RawReply side =
        http.Post("/includes/env.asp", "arq=" + RelayFile(game) + "&msg=1-PANIC-&");
    EXPECT_EQ(side.status, 409);
    EXPECT_EQ(side.HeaderValue(Session::RefusalHeader),
              "line refused: the relay keeps its room for moves");
    EXPECT_EQ(http.Post("/includes/env.asp", "arq=" + RelayFile(game) + "&msg=0-PLAY-E2E4-1&").body,
              "OK");
    const RawReply first =
        http.Post("/includes/rec.asp", "arq=" + RelayFile(game) + "&indexpos=0&");
    EXPECT_LE(first.body.size(), GameDatabase::MaximumReadBytes);
    EXPECT_GT(first.body.size(), GameDatabase::MaximumReadBytes - line.size() - 4);
}

TEST_F(ServerAttackTest, APromotionThatMatesIsAWinOnBothGamePages) {
    StartWithGame(); // the relay holds 0-PLAY-E2E4-1000: a game of its own is made here
    const RawHttp http(server.Port());
    ASSERT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body, "OK");
    const int mated = game + 1;
    ASSERT_EQ(
        http.Post("/xadrez/games.asp", "txtcod=" + std::to_string(mated) + "&txtcod2=1&act=start&")
            .body,
        "OK");
    const std::string relay = "arq=" + RelayFile(mated) + "&msg=";
    const char *moves[] = {"A2A4", "B7B5", "A4B5", "B8C6", "H2H3", "C6E5", "H3H4", "C8B7",
                           "A1A2", "B7E4", "A2A1", "E4F5", "A1A2", "C7C5", "A2A1", "D8B6",
                           "A1A2", "B6H6", "B5B6", "H6G6", "B6B7", "G6H6", "B7A8"};
    for (int i = 0; i < static_cast<int>(std::size(moves)); ++i)
        ASSERT_EQ(
            http.Post("/includes/env.asp", relay + RelayLine::Play(i % 2, moves[i], 1) + "&").body,
            "OK")
            << moves[i];
    // The pawn that took the rook on a8 becomes a queen and mates along the back rank.
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "0-PROMOTION-1-q-&").body, "OK");
    const std::string page = "txtcod=" + std::to_string(mated) + ".txt&txtid=";
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "1&txtmsn=&").body, "150||1");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "2&txtmsn=&").body, "150||1");
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "1-MATE-&").body, "OK");
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "1-PLAY-H6H5-1&")
                  .HeaderValue(Session::RefusalHeader),
              "game closed: the game is over");
}

TEST_F(ServerAttackTest, RefusalsSayWhetherTheyCloseTheGameAndAResendIsStoredOnce) {
    StartWithGame(); // the relay holds 0-PLAY-E2E4-1000: black is to move
    const RawHttp http(server.Port());
    const auto append = [&](const std::string &line) {
        return http.Post("/includes/env.asp", "arq=" + RelayFile(game) + "&msg=" + line + "&");
    };
    // The window answers a PANIC with its last PLAY line: stored already, so taken and not
    // stored again.
    ASSERT_EQ(append("1-PANIC-").body, "OK");
    EXPECT_EQ(append("0-PLAY-E2E4-1000").body, "OK");
    // A black window opened again writes the names again: stored once too.
    EXPECT_EQ(append("Pretas=B").body, "OK");
    EXPECT_EQ(append("Pretas=B").body, "OK");
    EXPECT_EQ(Poll().body, "0-PLAY-E2E4-1000<BR>1-PANIC-<BR>Pretas=B");
    const struct {
        std::string line;
        std::string_view prefix;
    } refused[] = {
        {"0-PLAY-D2D4-1", RelayRefusal::LinePrefix},    // out of turn
        {"1-PLAY-E7E4-1", RelayRefusal::LinePrefix},    // illegal
        {"0-EMPATE-", RelayRefusal::LinePrefix},        // an offer out of turn
        {"0-PLAY-E2E4-1001", RelayRefusal::LinePrefix}, // not the stored line: out of turn
        {"1-MATE-", RelayRefusal::LinePrefix},          // nobody is mated
        {"0-ACEITOEMPATE-", RelayRefusal::LinePrefix},  // no offer
        {"1-PANIC-", RelayRefusal::LinePrefix},         // allowed twice per awaited move
        {"1-PANIC-", RelayRefusal::LinePrefix},         //
        {"0-PLAY-" + std::string(60, '1'), RelayRefusal::LinePrefix}, // padded
    };
    ASSERT_EQ(append("1-PANIC-").body, "OK");
    for (const auto &c : refused) {
        const RawReply reply = append(c.line);
        EXPECT_EQ(reply.status, 409) << c.line;
        EXPECT_TRUE(reply.HeaderValue(Session::RefusalHeader).starts_with(c.prefix))
            << c.line << ": " << reply.HeaderValue(Session::RefusalHeader);
    }
    EXPECT_EQ(append("1-PLAY-E7E5-900").body, "OK") << "the writer goes on after a refused line";
    EXPECT_EQ(append("1-ABANDON-").body, "OK");
    for (const std::string line : {"0-PLAY-D2D4-1", "1-PLAY-D7D5-1", "0-EMPATE-", "1-PANIC-"}) {
        const RawReply reply = append(line);
        EXPECT_EQ(reply.status, 409) << line;
        EXPECT_TRUE(
            reply.HeaderValue(Session::RefusalHeader).starts_with(RelayRefusal::GameClosedPrefix))
            << line << ": " << reply.HeaderValue(Session::RefusalHeader);
    }
    EXPECT_EQ(append("1-PLAY-E7E5-900").body, "OK") << "the resend of a stored move, even now";
}

TEST_F(ServerAttackTest, FloodingTheRelayOnTheOpponentsTurnLeavesItFreeToMoveResignAndAccept) {
    StartWithGame(); // the relay holds 0-PLAY-E2E4-1000: black is to move
    const RawHttp http(server.Port());
    ASSERT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body, "OK");
    const int second = game + 1;
    ASSERT_EQ(
        http.Post("/xadrez/games.asp", "txtcod=" + std::to_string(second) + "&txtcod2=1&act=start&")
            .body,
        "OK");
    ASSERT_EQ(
        http.Post("/includes/env.asp", "arq=" + RelayFile(second) + "&msg=0-PLAY-E2E4-0&").body,
        "OK");
    const auto append = [&](int number, const std::string &line) {
        return http.Post("/includes/env.asp", "arq=" + RelayFile(number) + "&msg=" + line + "&");
    };
    // White writes offers, PANIC lines and names, padded or not, as fast as it can.
    const std::string padding(RelayLine::MaximumLineLength - 20, 'x');
    const auto relayLines = [&](int number) {
        const std::string lines =
            http.Post("/includes/rec.asp", "arq=" + RelayFile(number) + "&indexpos=0&").body;
        return std::count(lines.begin(), lines.end(), '<') + 1;
    };
    // How many lines the flood got into the relay.
    const auto flood = [&](int number) {
        const long before = relayLines(number);
        for (int i = 0; i < 400; ++i)
            for (const std::string &line :
                 {"0-EMPATE-"s, "0-PANIC-"s, "0-EMPATE-" + padding, "0-PANIC-" + padding,
                  RelayLine::WhiteName(padding), RelayLine::BlackName("B")}) {
                const RawReply reply = append(number, line);
                if (reply.body != "OK")
                    EXPECT_TRUE(reply.HeaderValue(Session::RefusalHeader)
                                    .starts_with(RelayRefusal::LinePrefix));
            }
        return relayLines(number) - before;
    };
    EXPECT_LE(flood(game), GameReplay::SideLineBudget);
    EXPECT_EQ(append(game, "1-PLAY-E7E5-1").body, "OK");
    EXPECT_EQ(append(game, "0-EMPATE-").body, "OK") << "an offer on white's own turn";
    EXPECT_LE(flood(game), GameReplay::SideLineBudget);
    EXPECT_EQ(append(game, "1-ACEITOEMPATE-").body, "OK");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp",
                        "txtcod=" + std::to_string(game) + ".txt&txtid=1&txtmsn=&")
                  .body,
              "150||0");

    EXPECT_LE(flood(second), GameReplay::SideLineBudget);
    EXPECT_EQ(append(second, "1-ABANDON-").body, "OK");
    // Taken; black never moved, so the game is aborted rather than lost.
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp",
                        "txtcod=" + std::to_string(second) + ".txt&txtid=1&txtmsn=&")
                  .body,
              "150||3|abortada");
}

TEST_F(ServerAttackTest, AnAcceptanceAndACancellationThatRaceNeverBothSucceed) {
    StartWithGame(); // users 1 and 2, a game being played between them
    const RawHttp http(server.Port());
    EXPECT_EQ(
        http.Post("/xadrez/games.asp", "txtcod=" + std::to_string(game) + "&act=remove&").status,
        409)
        << "a game with moves is not cancelled";
    ASSERT_EQ(http.Post("/includes/env.asp", "arq=" + RelayFile(game) + "&msg=1-ABANDON-&").body,
              "OK");
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body, "OK");
        const std::string number = std::to_string(game + 1 + round);
        std::atomic<bool> go = false;
        RawReply accepted;
        RawReply cancelled;
        std::thread accepting([&] {
            const RawHttp client(server.Port());
            while (!go) {
            }
            accepted =
                client.Post("/xadrez/games.asp", "txtcod=" + number + "&txtcod2=1&act=start&");
        });
        std::thread cancelling([&] {
            const RawHttp client(server.Port());
            while (!go) {
            }
            cancelled = client.Post("/xadrez/games.asp", "txtcod=" + number + "&act=remove&");
        });
        go = true;
        accepting.join();
        cancelling.join();
        // Exactly one wins; the other is refused with its reason.
        EXPECT_NE(accepted.status == 200, cancelled.status == 200) << round;
        const RawReply &lost = accepted.status == 200 ? cancelled : accepted;
        EXPECT_EQ(lost.status, 409);
        EXPECT_FALSE(lost.HeaderValue(Session::RefusalHeader).empty());
        // The loser of the race is shown what happened: the game started, or is gone.
        http.Post("/xadrez/logs.asp", "txtcod=2&act=ping&");
        const std::string ping = http.Post("/xadrez/logs.asp", "txtcod=1&act=ping&").body;
        const std::size_t line = ping.find("\r\n2\t") + 2;
        const std::string invited = ping.substr(line, ping.find("\r\n", line) - line);
        EXPECT_EQ(invited.substr(invited.rfind('\t') + 1), accepted.status == 200 ? number : "0")
            << ping;
        if (accepted.status == 200) {
            ASSERT_EQ(
                http.Post("/xadrez/games.asp", "txtcod=" + number + "&txtcod2=4&act=start&").body,
                "OK");
            ASSERT_EQ(http.Post("/includes/env.asp",
                                "arq=" + RelayFile(game + 1 + round) + "&msg=0-ABANDON-&")
                          .body,
                      "OK");
        }
    }
}

TEST_F(ServerAttackTest, ForgedResultsAreRefusedAndTheOpponentsPagesDoNotChange) {
    StartWithGame(); // the relay holds 0-PLAY-E2E4-1000: black is to move
    const RawHttp http(server.Port());
    const std::string relay = "arq=" + RelayFile(game);
    const std::string page = "txtcod=" + std::to_string(game) + ".txt";
    const std::string number = std::to_string(game);
    // Users 1 (white) and 2 (black) of the new database.
    const struct {
        const char *target;
        std::string body;
    } forgeries[] = {
        {"/xadrez/chgamerover.asp", page + "&txtid=1&txtdata=13/12/2026&txttime=12:00:00&"},
        {"/xadrez/chgamerover.asp", page + "&txtid=2&txtdata=13/12/2026&txttime=12:00:00&"},
        {"/xadrez/games.asp", "txtcod=" + number + "&txtcod2=1&txtcod3=2&act=end&"},
        {"/xadrez/games.asp", "txtcod=" + number + "&txtcod2=2&txtcod3=1&act=end&"},
        {"/xadrez/games.asp", "txtcod=" + number + "&txtcod2=0&txtcod3=1&act=end&"},
        {"/includes/env.asp", relay + "&msg=0-ACEITOEMPATE-&"},
        {"/includes/env.asp", relay + "&msg=1-MATE-&"},
        {"/includes/env.asp", relay + "&msg=0-PLAY-D2D4-1&"},
        {"/includes/env.asp", relay + "&msg=1-PLAY-E7E4-1&"},
        {"/xadrez/chsetlance.asp", page + "&txtid=2&txtply=D8H4&txttime=1&txttab=#&"},
    };
    for (int round = 0; round < 10; ++round)
        for (const auto &forgery : forgeries) {
            const RawReply reply = http.Post(forgery.target, forgery.body);
            EXPECT_EQ(reply.status, 409) << forgery.target << " " << forgery.body;
            EXPECT_EQ(reply.body, "");
        }
    EXPECT_EQ(Poll().body, "0-PLAY-E2E4-1000");
    for (const char *side : {"1", "2"})
        EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "&txtid=" + side + "&txtmsn=&").body,
                  "");
    // The loser's own resignation, once both sides moved, is a result.
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-1&").body, "OK");
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-ABANDON-&").body, "OK");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "&txtid=1&txtmsn=&").body, "150||1");
}

TEST_F(ServerAttackTest, NamesThatSoundLikeAnotherOrStartWithASignAreRefused) {
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    const auto registered = [&http](const std::string &login, const std::string &encodedName) {
        return http.Post("/login/log_frm.asp?act=add", "txtlogin=" + login +
                                                           "&txtnome=" + encodedName +
                                                           "&txtpws=1234&txtpws2=1234");
    };
    ASSERT_EQ(registered("ana", "Ana+Souza").status, 200);
    // Two spaces, a no-break space, capitals, an ideographic space at the end.
    for (const char *name : {"Ana++Souza", "Ana%C2%A0Souza", "ANA+SOUZA", "Ana+Souza%E3%80%80"}) {
        const RawReply reply = registered("outra", name);
        EXPECT_EQ(reply.status, 409) << name;
        EXPECT_NE(reply.body.find("soa igual"), std::string::npos) << name;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(registered("x" + std::to_string(i), "%21+0" + std::to_string(i)).status, 400);
    EXPECT_EQ(Login("outra", "1234", "127.0.0.1").body, "NOUSER");
}

TEST_F(ServerAttackTest, LookAlikesOfANameAreRefused) {
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    ASSERT_EQ(http.Post("/login/log_frm.asp?act=add", RegistrationBody("ana", "1234")).status, 200);
    ASSERT_EQ(http.Post("/login/log_frm.asp?act=add",
                        "txtlogin=souza&txtnome=Ana+Souza&txtpws=1234&txtpws2=1234")
                  .status,
              200);
    // 409: it looks like "Ana Souza"; 400: it holds what no name may hold.
    const struct {
        const char *name;
        int status;
        const char *reason;
    } variants[] = {
        {"\u0410na Souza", 400, "um só alfabeto"},                // Cyrillic capital A
        {"\u0410n\u0430 S\u043euz\u0430", 400, "um só alfabeto"}, // Cyrillic a and o
        {"\u0391na Souza", 400, "um só alfabeto"},                // Greek capital alpha
        {"\u13aana Souza", 400, "um só alfabeto"},                // Cherokee A
        {"\uff21\uff4e\uff41 \uff33\uff4f\uff55\uff5a\uff41", 400, "letras comuns"}, // full-width
        {"\U0001d400\U0001d427\U0001d41a \U0001d412\U0001d428\U0001d42e\U0001d433\U0001d41a", 400,
         "letras comuns"}, // mathematical bold
        {"\U0001d5a0\U0001d5c7\U0001d5ba \U0001d5b2\U0001d5c8\U0001d5ce\U0001d5d3\U0001d5ba", 400,
         "letras comuns"},                         // mathematical sans-serif
        {"Ana\u3164Souza", 400, "invisíveis"},     // Hangul filler
        {"Ana Souza\u115f", 400, "invisíveis"},    // Hangul choseong filler
        {"Ana\uffa0Souza", 400, "invisíveis"},     // half-width Hangul filler
        {"Ana\u2800Souza", 400, "invisíveis"},     // braille blank
        {"\u3164\u3164\u3164", 400, "invisíveis"}, // nothing but fillers
        {"Ana Sou\u200bza", 400, "invisíveis"},    // zero-width space
        {"Ana Souza\u202e", 400, "invisíveis"},    // right-to-left override
        {"Ana\u034f Souza", 400, "invisíveis"},    // combining grapheme joiner
        {"Ana Souza\ufe0f", 400, "invisíveis"},    // variation selector
        {"Ana S0uza", 409, "soa igual"},           // the digit zero
        {"Ana Souz\u0251", 409, "soa igual"},      // Latin alpha
    };
    const auto encoded = [](std::string_view text) {
        std::string out;
        for (const char c : text) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : hex;
        }
        return out;
    };
    int made = 0;
    for (const auto &variant : variants) {
        const std::string login = "falsa" + std::to_string(++made);
        const RawReply reply = http.Post("/login/log_frm.asp?act=add",
                                         "txtlogin=" + login + "&txtnome=" + encoded(variant.name) +
                                             "&txtpws=1234&txtpws2=1234");
        EXPECT_EQ(reply.status, variant.status) << variant.name;
        EXPECT_NE(reply.body.find(variant.reason), std::string::npos) << variant.name;
        EXPECT_EQ(Login(login, "1234", "127.0.0.1").body, "NOUSER") << variant.name;
    }
}

TEST_F(ServerAttackTest, AnOldLookAlikeKeepsItsNameAndIsListedWithItsLogin) {
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        ASSERT_EQ(database.AddUser("ana", "Ana Souza", "-"), GameDatabase::Outcome::Done);
    }
    {
        // An account made when only blanks and case made names alike, its "А" Cyrillic.
        SqliteConnection old;
        ASSERT_TRUE(old.Open(server.DatabasePath()));
        ASSERT_TRUE(old.Execute("INSERT INTO users (login, name, password_hash, login_key,"
                                " name_key) VALUES ('eva', '\u0410na Souza', '-', 'eva',"
                                " '\u0430na souza')"));
    }
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    EXPECT_EQ(http.Post("/xadrez/logs.asp", "txtcod=2&act=ping&").status, 200);
    const std::string list = http.Post("/xadrez/logs.asp", "txtcod=1&act=ping&").body;
    EXPECT_NE(list.find("1\tAna Souza (ana)\t"), std::string::npos) << list;
    EXPECT_NE(list.find("2\t\u0410na Souza (eva)\t"), std::string::npos) << list;
}

TEST_F(ServerAttackTest, AFloodOfUsersFromManyAddressesDoesNotPushThePlayersOutOfTheList) {
    constexpr int FakeUsers = 1000;
    constexpr int FakeAddresses = 200;
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        int ana = 0;
        int bia = 0;
        ASSERT_EQ(database.AddUser("ana", "Ana", "-", &ana), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", "-", &bia), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("cid", "Cid", "-"), GameDatabase::Outcome::Done);
        // Ana and Bia have played; Ana and Cid never have.
        ASSERT_EQ(database.CreateStartedGame(ana, bia, &game), GameDatabase::Outcome::Done);
    }
    {
        // The fake accounts, in one transaction; their name keys are made at start. Their
        // names come before every real player's.
        SqliteConnection fakes;
        ASSERT_TRUE(fakes.Open(server.DatabasePath()));
        std::string insert = "BEGIN; ";
        for (int i = 0; i < FakeUsers; ++i)
            insert += "INSERT INTO users (login, name, password_hash, login_key) VALUES ('f" +
                      std::to_string(i) + "', 'Aaa " + std::to_string(1000 + i) + "', '-', 'f" +
                      std::to_string(i) + "'); ";
        ASSERT_TRUE(fakes.Execute((insert + "COMMIT;").c_str()));
    }
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const auto ping = [this](int code, const std::string &from) {
        RawHttp http(server.Port());
        http.sourceAddress = from;
        return http.Post("/xadrez/logs.asp", "txtcod=" + std::to_string(code) + "&act=ping&").body;
    };
    // The three players are on line, each from an address of their own; then the fakes,
    // five from each of 200 addresses.
    ping(1, "127.0.0.1");
    ping(2, "127.0.0.2");
    ping(3, "127.0.0.3");
    std::vector<std::thread> flood;
    for (int t = 0; t < 4; ++t)
        flood.emplace_back([&, t] {
            for (int i = t; i < FakeUsers; i += 4)
                ping(4 + i, "127.0.1." + std::to_string(1 + i % FakeAddresses));
        });
    for (auto &thread : flood)
        thread.join();
    const std::string anas = ping(1, "127.0.0.1");
    EXPECT_EQ(std::ranges::count(anas, '\n'), static_cast<long>(PresencePages::MaximumLines));
    EXPECT_EQ(anas.substr(0, anas.find('\n', anas.find('\n') + 1) + 1),
              "1\tAna\t0\t0\r\n2\tBia\t0\t0\r\n")
        << "the caller's line, then the player Ana has played";
    EXPECT_NE(anas.find("\n3\tCid\t"), std::string::npos) << "alone on its address";
    const std::string bias = ping(2, "127.0.0.2");
    EXPECT_NE(bias.find("1\tAna\t"), std::string::npos);
    EXPECT_NE(bias.find("\n3\tCid\t"), std::string::npos);
}

TEST_F(ServerAttackTest, ADatabaseWithADamagedPageIsNotServed) {
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        for (int i = 0; i < 200; ++i)
            database.AddUser("u" + std::to_string(i), "Jogador " + std::to_string(i), "-");
    }
    ASSERT_TRUE(DamageThirdPage(server.DatabasePath()));
    EXPECT_FALSE(server.Start()) << "the server started on a damaged file";
}

TEST_F(ServerAttackTest, OneAccountCannotMakeGamesByTheThousand) {
    StartWithGame(); // users 1 and 2
    const RawHttp http(server.Port());
    // Invite and withdraw as fast as the server answers, for at most five seconds.
    int made = 0;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        if (http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body != "OK")
            break;
        ++made;
        http.Post("/xadrez/games.asp", "txtcod=" + std::to_string(game + made) + "&act=remove&");
    }
    EXPECT_EQ(made, GameDatabase::MaximumInvitationsPerHour - 1) << "the started game counts too";
    EXPECT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").status, 409);
    EXPECT_EQ(http.Post("/xadrez/games.asp", "txtcod=2&txtcod2=1&act=new&").body, "OK")
        << "the other player still invites";
}

TEST_F(ServerAttackTest, LoginsAreAnsweredDuringARegistrationFloodFromAnotherAddress) {
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    ASSERT_NE(Register("ana", "certa").find("\t"), std::string::npos);
    std::atomic<bool> flooding = true;
    std::atomic<int> made = 0;
    std::vector<std::thread> flood;
    for (int t = 0; t < 16; ++t)
        flood.emplace_back([&, t] {
            RawHttp http(server.Port());
            http.sourceAddress = "127.0.0.2";
            for (int i = 0; flooding; ++i) {
                const std::string login = "f" + std::to_string(t) + "x" + std::to_string(i);
                if (http.Post("/login/log_frm.asp?act=add", RegistrationBody(login, "1234"))
                        .status == 200)
                    ++made;
            }
        });
    int answered = 0;
    for (int i = 0; i < 5; ++i)
        answered += Login("ana", "certa", "127.0.0.1").body.find('\t') != std::string::npos;
    flooding = false;
    for (auto &thread : flood)
        thread.join();
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(made, RegistrationLimit::MaximumPerPeriod);
}

TEST_F(ServerAttackTest, APlayerWithASessionIsServedWhileManyAddressesHoldConnections) {
    server.sessions = true;
    // Fewer connections than a real server's, so that filling it fits in the test's own
    // open-file limit.
    FrontEndLimits limits;
    limits.connections = 4000;
    server.extraArguments = {"--connections", std::to_string(limits.connections)};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // Ana's code, name and session token, separated by TAB.
    const std::string login = Register("ana", "certa");
    const std::string code = login.substr(0, login.find('\t'));
    RawHttp ana(server.Port());
    ana.session = login.substr(login.rfind('\t') + 1);
    ana.timeoutMilliseconds = PromptReplyMilliseconds;
    const auto pings = [&ana, &code] {
        int served = 0;
        for (int i = 0; i < 13; ++i)
            served += ana.Post("/xadrez/logs.asp", "txtcod=" + code + "&act=ping&")
                          .body.find("Nome ana") != std::string::npos;
        return served;
    };
    const auto stillOpen = [](const std::vector<std::unique_ptr<RawConnection>> &held) {
        return std::ranges::count_if(held, [](auto &c) { return !c->ClosedByServer(); });
    };
    // 63 addresses each open all the connections one address may have, and send nothing:
    // after a moment each keeps only a few.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int address = 2; address <= 64; ++address)
        for (int i = 0; i < 64; ++i)
            held.push_back(std::make_unique<RawConnection>(
                server.Port(), ("127.0.0." + std::to_string(address)).c_str()));
    std::this_thread::sleep_for(2s);
    EXPECT_LE(stillOpen(held), 63 * FrontEndLimits{}.idleConnectionsPerAddress);
    EXPECT_EQ(pings(), 13);
    // The connections the server closed are let go, so that the test stays within its own
    // open-file limit.
    std::erase_if(held, [](const auto &c) { return c->ClosedByServer(); });
    // Many more addresses, a few connections each, fill the server past its pressure line:
    // the oldest connections without a session make room, and Ana is still served.
    const int addresses = static_cast<int>(limits.PressureConnections()) / 8 + 100;
    for (int address = 0; address < addresses; ++address)
        for (int i = 0; i < 8; ++i)
            held.push_back(std::make_unique<RawConnection>(
                server.Port(), ("127." + std::to_string(10 + address / 250) + "." +
                                std::to_string(address % 250) + ".1")
                                   .c_str()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(pings(), 13);
    EXPECT_LE(stillOpen(held), limits.PressureConnections());
}

TEST_F(ServerAttackTest, OneAccountsSessionFromManyAddressesHoldsOnlyItsShareOfConnections) {
    server.sessions = true;
    // Long enough that the whole-request bound alone would leave every slot held.
    server.extraArguments = {"--request-seconds", "30"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const std::string ana = Register("ana", "certa");
    const std::string eve = Register("eva", "certa");
    const std::string anaCode = ana.substr(0, ana.find('\t'));
    RawHttp anaHttp(server.Port());
    anaHttp.session = ana.substr(ana.rfind('\t') + 1);
    anaHttp.timeoutMilliseconds = PromptReplyMilliseconds;
    // Eva's one login, shown on every connection from 70 addresses, 64 each (more than the
    // server's slots), each sending its header lines and then nothing of the body.
    const std::string held =
        "POST /xadrez/logs.asp HTTP/1.0\r\nX-Zidodi-Sessao: " + eve.substr(eve.rfind('\t') + 1) +
        "\r\nContent-Length: 100\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int address = 2; address < 72; ++address)
        for (int i = 0; i < 64; ++i) {
            connections.push_back(std::make_unique<RawConnection>(
                server.Port(), ("127.0.0." + std::to_string(address)).c_str()));
            connections.back()->Send(held);
        }
    const auto stillOpen = [&connections] {
        return static_cast<std::size_t>(
            std::ranges::count_if(connections, [](auto &c) { return !c->ClosedByServer(); }));
    };
    // Past their first moment, only the account's share stays open.
    for (int wait = 0; wait < 40 && stillOpen() > IdleConnections::UsualPerSession; ++wait)
        std::this_thread::sleep_for(250ms);
    EXPECT_LE(stillOpen(), IdleConnections::UsualPerSession);
    int served = 0;
    for (int i = 0; i < 13; ++i)
        served += anaHttp.Post("/xadrez/logs.asp", "txtcod=" + anaCode + "&act=ping&")
                      .body.find("Nome ana") != std::string::npos;
    EXPECT_EQ(served, 13);
    EXPECT_NE(Login("ana", "certa", "127.0.0.1").body.find('\t'), std::string::npos);
}

TEST_F(ServerAttackTest, AFullDiskKeepsThePlayersOnLineAndSaysWhyALoginFails) {
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        const auto hash = PasswordHasher().Hash("certa");
        ASSERT_TRUE(hash);
        int white = 0;
        int black = 0;
        ASSERT_EQ(database.AddUser("ana", "Ana", *hash, &white), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", *hash, &black), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("cid", "Cid", *hash), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AppendRelayLine(game, "0-PLAY-E2E4-1000"), GameDatabase::Outcome::Done);
    }
    server.sessions = true;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const auto loggedIn = [this](const char *login) {
        RawHttp http(server.Port());
        const std::string reply = Login(login, "certa", "127.0.0.1").body;
        http.session = reply.substr(reply.rfind('\t') + 1);
        return http;
    };
    const RawHttp ana = loggedIn("ana");
    const RawHttp bia = loggedIn("bia");
    // From now on no write of the server reaches its files, as on a full disk.
    rlimit noRoom{1, RLIM_INFINITY};
    ASSERT_EQ(prlimit(server.Pid(), RLIMIT_FSIZE, &noRoom, nullptr), 0);
    const std::string relay = "arq=" + RelayFile(game);
    EXPECT_EQ(bia.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-1000&").status, 500);
    // Those on line go on: their pings and reading their game.
    for (const auto &[player, code] : {std::pair{&ana, "1"}, std::pair{&bia, "2"}}) {
        EXPECT_NE(player->Post("/xadrez/logs.asp", "txtcod=" + std::string(code) + "&act=ping&")
                      .body.find("Ana"),
                  std::string::npos);
        EXPECT_EQ(player->Post("/includes/rec.asp", relay + "&indexpos=0&").body,
                  "0-PLAY-E2E4-1000");
    }
    // A login that cannot store its session says so in a word the game centre knows.
    const RawReply refused = Login("cid", "certa", "127.0.0.1");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "NOSTORE");
    // With room again, the line is taken.
    noRoom = {RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(prlimit(server.Pid(), RLIMIT_FSIZE, &noRoom, nullptr), 0);
    EXPECT_EQ(bia.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-1000&").body, "OK");
    EXPECT_NE(Login("cid", "certa", "127.0.0.1").body.find("\tCid\t"), std::string::npos);
}
