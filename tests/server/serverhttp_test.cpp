// A real xadrez-server process, spoken to the way the game programs speak to it.

#include "randomgame.h"
#include "rawhttp.h"
#include "relayrefusal.h"
#include "serverprocess.h"
#include "session.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

/// Percent-encodes a form value the way a browser does.
std::string FormEncode(const std::string &value) {
    std::string encoded;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

/// An open connection that sends only what the test gives it.
class PartialClient {
public:
    explicit PartialClient(int port) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~PartialClient() { close(m_socket); }
    PartialClient(const PartialClient &) = delete;
    PartialClient &operator=(const PartialClient &) = delete;
    void Send(const std::string &bytes) {
        send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

private:
    int m_socket;
};

/// The relay lines a reader holds after polling until nothing new comes, reading the
/// reply as the game window does: "<NOT>" is nothing, "<BR>" separates lines.
void PollRelay(const RawHttp &http, const std::string &file, std::vector<std::string> &lines) {
    for (;;) {
        const RawReply reply = http.Post(
            "/includes/rec.asp", "arq=" + file + "&indexpos=" + std::to_string(lines.size()) + "&");
        if (!reply.ok || reply.body == "<NOT>" || reply.body.empty())
            return;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = reply.body.find("<BR>", start);
            lines.push_back(reply.body.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 4;
        }
    }
}

} // namespace

class ServerHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        http = std::make_unique<RawHttp>(server.Port());
    }

    /// Registers through the browser's page and logs in as the game centre does; returns
    /// the code.
    int Register(const std::string &login, const std::string &name, const std::string &password) {
        const RawReply page =
            http->Post("/login/log_frm.asp?act=add",
                       "txtlogin=" + FormEncode(login) + "&txtnome=" + FormEncode(name) +
                           "&txtpws=" + FormEncode(password) + "&txtpws2=" + FormEncode(password));
        EXPECT_EQ(page.status, 200) << page.body;
        const RawReply accepted =
            http->Post("/xadrez/login.asp", "txtlogin=" + login + "&txtpws=" + password + "&");
        EXPECT_EQ(accepted.body.substr(accepted.body.find('\t') + 1), name);
        return std::atoi(accepted.body.c_str());
    }

    /// Two users, an invitation, its acceptance and the start: a game being played.
    int StartGame(int white, int black) {
        http->Post("/xadrez/games.asp", "txtcod=" + std::to_string(white) +
                                            "&txtcod2=" + std::to_string(black) + "&act=new&");
        http->Post("/xadrez/logs.asp", "txtcod=" + std::to_string(white) + "&act=ping&");
        const std::string ping =
            http->Post("/xadrez/logs.asp", "txtcod=" + std::to_string(black) + "&act=ping&").body;
        const std::size_t line = ping.find(std::to_string(white) + "\t");
        if (line == std::string::npos) {
            ADD_FAILURE() << "the inviting user is not on line: " << ping;
            return 0;
        }
        const std::string fields = ping.substr(line, ping.find("\r\n", line) - line);
        const int game = std::atoi(fields.substr(fields.rfind('\t') + 1).c_str());
        EXPECT_EQ(http->Post("/xadrez/games.asp",
                             "txtcod=" + std::to_string(game) + "&txtcod2=1&act=start&")
                      .body,
                  "OK");
        EXPECT_EQ(http->Post("/xadrez/games.asp",
                             "txtcod=" + std::to_string(game) + "&txtcod2=4&act=start&")
                      .body,
                  "OK");
        return game;
    }

    ServerProcess server{"Bem-vindo ao Zidodi!\nTorneio no sábado.\n"};
    std::unique_ptr<RawHttp> http;
};

TEST_F(ServerHttpTest, EveryPageAnswersWhatTheProgramsRelyOn) {
    const int ana = Register("ana", "Ana Maria", "a&b=c");
    const int bia = Register("bia", "Bia", "1234");
    EXPECT_EQ(http->Post("/xadrez/login.asp", "txtlogin=ana&txtpws=errada&").body, "NOPASS");
    EXPECT_EQ(http->Post("/xadrez/login.asp", "txtlogin=cid&txtpws=1234&").body, "NOUSER");

    const RawReply news = http->Get("/xadrez/gameid.html");
    EXPECT_EQ(news.body, "[XADREZ]\r\nVER=1.0\r\nMSGCount=1\r\nMSG0=Bem-vindo ao Zidodi!\r\n"
                         "MSG1=Torneio no sábado.\r\n");

    const std::string a = std::to_string(ana);
    const std::string b = std::to_string(bia);
    http->Post("/xadrez/logs.asp", "txtcod=" + a + "&act=ping&");
    EXPECT_EQ(http->Post("/xadrez/logs.asp", "txtcod=" + b + "&act=ping&").body,
              a + "\tAna Maria\t0\t0\r\n" + b + "\tBia\t0\t0\r\n");

    const int game = StartGame(ana, bia);
    const std::string file = std::to_string(game) + ".txt";
    EXPECT_EQ(
        http->Post("/includes/env.asp", "arq=\\xadrez\\games\\" + file + "&msg=Brancas=Ana#Maria&")
            .body,
        "OK");
    EXPECT_EQ(
        http->Post("/includes/env.asp", "arq=\\xadrez\\games\\" + file + "&msg=0-PLAY-E2E4-8500&")
            .body,
        "OK");
    EXPECT_EQ(http->Post("/includes/rec.asp", "arq=\\xadrez\\games\\" + file + "&indexpos=0&").body,
              "Brancas=Ana#Maria<BR>0-PLAY-E2E4-8500");
    EXPECT_EQ(http->Post("/includes/rec.asp", "arq=\\xadrez\\games\\" + file + "&indexpos=2&").body,
              "<NOT>");

    EXPECT_EQ(http->Post("/xadrez/chgetlance.asp", "txtcod=" + file + "&txtid=2&txtmsn=&").body,
              "");
    EXPECT_EQ(
        http->Post("/xadrez/chsetlance.asp", "txtcod=" + file +
                                                 "&txtid=1&txtply=E2E4&txttime=8500&txttab=07#16#"
                                                 "25#3#4#89abcdef#MNOPQRST#U.#V\\#XZ#W#Y#&")
            .body,
        "OK");
    // No clock runs before white's first move: the server's figure replaces the window's.
    EXPECT_EQ(http->Post("/xadrez/chgetlance.asp", "txtcod=" + file + "&txtid=2&txtmsn=&").body,
              "1|QA|0");
    EXPECT_EQ(
        http->Post("/xadrez/chsetcommand.asp", "txtcod=" + file + "&txtid=2&txtcmd=130&txtmsg=&")
            .body,
        "OK");
    EXPECT_EQ(http->Post("/xadrez/chgetlance.asp", "txtcod=" + file + "&txtid=1&txtmsn=&").body,
              "130");
    // Games have no time limit, so no time runs out.
    EXPECT_EQ(http->Post("/xadrez/chgamerover.asp",
                         "txtcod=" + file + "&txtid=1&txtdata=12/12/2026&txttime=10:00&")
                  .status,
              409);
    EXPECT_EQ(http->Post("/xadrez/chgetlance.asp", "txtcod=" + file + "&txtid=2&txtmsn=&").body,
              "");
    EXPECT_EQ(http->Post("/xadrez/games.asp",
                         "txtcod=" + std::to_string(game) + "&txtcod2=0&txtcod3=" + a + "&act=end&")
                  .status,
              409);

    // The interrupted game may have its rematch: offered by white, accepted by black, once.
    const std::string rematch = "/xadrez/chrevanche.asp";
    EXPECT_EQ(http->Post(rematch, "txtcod=" + file + "&txtid=1&txtact=propor&").body, "1|0");
    EXPECT_EQ(http->Post(rematch, "txtcod=" + file + "&txtid=2&txtact=ler&").body, "2|0");
    EXPECT_TRUE(
        http->Post(rematch, "txtcod=" + file + "&txtid=2&txtact=aceitar&").body.starts_with("3|"));
    const RawReply again = http->Post(rematch, "txtcod=" + file + "&txtid=2&txtact=aceitar&");
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.HeaderValue(Session::RefusalHeader), "the rematch was made already");

    EXPECT_EQ(http->Post("/xadrez/logs.asp", "txtcod=" + b + "&act=logoff&").body, "OK");
    EXPECT_EQ(http->Post("/xadrez/logs.asp", "txtcod=" + a + "&act=ping&").body,
              a + "\tAna Maria\t0\t0\r\n");

    const RawReply form = http->Get("/login/log_frm.asp?act=add");
    EXPECT_EQ(form.status, 200);
    EXPECT_EQ(form.HeaderValue("Content-Type"), "text/html; charset=utf-8");
    const RawReply download = http->Get("/downloads/download.asp?txtcod=9");
    EXPECT_EQ(download.status, 200);
    EXPECT_NE(download.body.find("1.0"), std::string::npos);
    // The site's root leads a newcomer to the browser page, the registration and the download.
    const RawReply home = http->Get("/");
    EXPECT_EQ(home.status, 200);
    EXPECT_EQ(home.HeaderValue("Content-Type"), "text/html; charset=utf-8");
    for (const char *link : {"href=\"/jogar/\"", "href=\"/login/log_frm.asp?act=add\"",
                             "href=\"/downloads/download.asp?txtcod=9\"", "lang=\"pt-BR\""})
        EXPECT_NE(home.body.find(link), std::string::npos) << link;
}

TEST_F(ServerHttpTest, BadRequestsAreRefusedCleanlyAndOthersAreStillServed) {
    const int ana = Register("ana", "Ana", "1234");
    const int game = StartGame(ana, Register("bia", "Bia", "1234"));
    const std::string file = std::to_string(game) + ".txt";
    {
        // Clients that connect and stall, or leave in the middle of a request.
        PartialClient silent(server.Port());
        PartialClient halfHeader(server.Port());
        halfHeader.Send("POST /includes/env.asp HTTP/1.0\r\nContent-Len");
        PartialClient halfBody(server.Port());
        halfBody.Send("POST /includes/env.asp HTTP/1.0\r\nContent-Length: 100\r\n\r\narq=" + file +
                      "&msg=Brancas=lost");
        EXPECT_EQ(http->Post("/includes/env.asp", "arq=" + file + "&msg=Brancas=kept&").body, "OK");
    }
    struct Case {
        std::string target;
        std::string body;
        int status;
    } cases[] = {
        {"/includes/env.asp", "arq=../../etc/passwd&msg=x&", 400},
        {"/includes/env.asp", "arq=\\xadrez\\games\\..\\" + file + "&msg=x&", 400},
        {"/includes/env.asp", "arq=" + file + "&msg=" + std::string(70 * 1024, 'x') + "&", 413},
        {"/includes/env.asp", "garbage", 400},
        {"/includes/rec.asp", "arq=" + file + "&indexpos=x&", 400},
        {"/xadrez/login.asp", "", 400},
        {"/xadrez/logs.asp", "txtcod=1e3&act=ping&", 400},
        {"/xadrez/unknown.asp", "x=1&", 404},
        {"/../../etc/passwd", "", 404},
    };
    for (const Case &c : cases) {
        const RawReply reply = http->Post(c.target, c.body);
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(reply.status, c.status) << c.target << " " << c.body.substr(0, 60);
        EXPECT_EQ(reply.body, "") << c.target;
    }
    const RawReply garbage = http->Send("\x16\x03\x01 not http at all\r\n\r\n");
    EXPECT_EQ(garbage.status, 400) << garbage.error;
    EXPECT_EQ(http->Post("/includes/rec.asp", "arq=" + file + "&indexpos=0&").body, "Brancas=kept");
}

TEST_F(ServerHttpTest, TwoWritersAndTwoReadersShareOneRelay) {
    const int game = StartGame(Register("ana", "Ana", "1234"), Register("bia", "Bia", "1234"));
    const std::string file = "\\xadrez\\games\\" + std::to_string(game) + ".txt";
    // Each window writes its moves as they come; a move written before the opponent's is
    // refused for itself and written again, a PANIC now and then asks for the opponent's
    // move, and every move is sent a second time as a PANIC's answer would.
    const std::vector<ScriptedLine> script = RandomGame(7, 300);
    ASSERT_GE(script.size(), 300u);
    std::atomic<int> writersDone = 0;
    std::atomic<int> panicsStored[2] = {0, 0};
    // A writer stops at its first failure, and then counts as done, so the readers stop.
    auto writeSide = [&](int player) {
        const RawHttp client(server.Port());
        const auto post = [&](const std::string &line) {
            return client.Post("/includes/env.asp", "arq=" + file + "&msg=" + line + "&");
        };
        int count = 0;
        for (const ScriptedLine &scripted : script) {
            if (scripted.player != player)
                continue;
            if (++count % 7 == 0) {
                const RawReply panic = post(std::to_string(player) + "-PANIC-");
                if (panic.body == "OK")
                    ++panicsStored[player];
                else
                    EXPECT_TRUE(panic.HeaderValue(Session::RefusalHeader)
                                    .starts_with(RelayRefusal::LinePrefix))
                        << panic.HeaderValue(Session::RefusalHeader);
            }
            for (;;) {
                const RawReply reply = post(scripted.line);
                if (reply.body == "OK")
                    break;
                // Out of turn: this line only is refused, the game goes on.
                const std::string why = reply.HeaderValue(Session::RefusalHeader);
                ASSERT_TRUE(why == "line refused: it is not the sender's turn" ||
                            why == "line refused: the promotion's piece is awaited")
                    << scripted.line << ": " << reply.status << " " << why;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (scripted.line.find("-PLAY-") != std::string::npos)
                EXPECT_EQ(post(scripted.line).body, "OK") << "a resend is taken as stored";
        }
    };
    auto writer = [&](int player) {
        writeSide(player);
        ++writersDone;
    };
    std::vector<std::string> seen[2];
    auto reader = [&](int index) {
        const RawHttp client(server.Port());
        while (writersDone < 2)
            PollRelay(client, file, seen[index]);
        PollRelay(client, file, seen[index]);
    };
    std::thread threads[] = {std::thread(writer, 0), std::thread(writer, 1), std::thread(reader, 0),
                             std::thread(reader, 1)};
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(seen[0], seen[1]);
    std::vector<std::string> moves;
    int panics[2] = {0, 0};
    for (const std::string &line : seen[0]) {
        if (line.find("-PANIC-") != std::string::npos)
            ++panics[line[0] - '0'];
        else
            moves.push_back(line);
    }
    ASSERT_EQ(moves.size(), script.size());
    for (std::size_t i = 0; i < script.size(); ++i)
        EXPECT_EQ(moves[i], script[i].line);
    EXPECT_EQ(panics[0], panicsStored[0]);
    EXPECT_EQ(panics[1], panicsStored[1]);
    EXPECT_GT(panics[0] + panics[1], 0);
}

TEST_F(ServerHttpTest, AKilledServerKeepsEveryAcceptedLineInItsPlace) {
    const int game = StartGame(Register("ana", "Ana", "1234"), Register("bia", "Bia", "1234"));
    const std::string file = std::to_string(game) + ".txt";
    const std::vector<ScriptedLine> script = RandomGame(7, 300);
    ASSERT_GE(script.size(), 300u);
    std::vector<std::string> accepted;
    std::atomic<bool> killed = false;
    std::thread writer([&] {
        const RawHttp client(server.Port());
        // The last line is kept for the restarted server, however fast the writer is.
        for (std::size_t i = 0; !killed && i + 1 < script.size(); ++i) {
            const std::string &line = script[i].line;
            if (client.Post("/includes/env.asp", "arq=" + file + "&msg=" + line + "&").body == "OK")
                accepted.push_back(line);
            else
                break;
        }
    });
    std::vector<std::string> before;
    while (before.size() < 50)
        PollRelay(*http, file, before);
    server.Kill();
    killed = true;
    writer.join();
    // Every line the reader saw was answered "OK" to the writer, but for the last one, whose
    // reply the kill may have cut after the line was stored.
    ASSERT_GE(accepted.size() + 1, before.size());

    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp client(server.Port());
    std::vector<std::string> after;
    PollRelay(client, file, after);
    // A line whose reply was lost in the kill may be stored too, but only at the end.
    ASSERT_GE(after.size(), accepted.size());
    EXPECT_LE(after.size(), accepted.size() + 1);
    EXPECT_TRUE(std::equal(accepted.begin(), accepted.end(), after.begin()));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    // Positions are the same after the restart: asking from position 10 gives line 10.
    EXPECT_EQ(client.Post("/includes/rec.asp", "arq=" + file + "&indexpos=10&")
                  .body.substr(0, script[10].line.size()),
              script[10].line);
    // The restarted server judges from the stored lines: the next move goes on from them.
    const std::string &next = script[after.size()].line;
    EXPECT_EQ(client.Post("/includes/env.asp", "arq=" + file + "&msg=" + next + "&").body, "OK");
    after.clear();
    PollRelay(client, file, after);
    EXPECT_EQ(after.back(), next);
}

TEST_F(ServerHttpTest, StopsCleanlyOnTerm) {
    EXPECT_EQ(server.Stop(), 0);
}
