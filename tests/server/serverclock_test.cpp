// Games' clocks on the real program, mostly sped up: a side that does not move runs out of
// time or, before its first move, has the game aborted, and both game pages say so; a
// restart charges its time away to nobody.

#include "gamedatabase.h"
#include "rawhttp.h"
#include "serverprocess.h"
#include "session.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

TEST(ServerClock, AOneMinuteGameRunsOutAndBothGamePagesSayItOnTime) {
    ServerProcess server;
    const TimeControl minute{60'000, 0};
    int number = 0;
    {
        // Ana invited Bia to a one-minute game, Bia accepted it with its clock, both started.
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath())) << database.ErrorText();
        int ana = 0;
        int bia = 0;
        ASSERT_EQ(database.AddUser("ana", "Ana", "-", &ana), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", "-", &bia), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.CreateInvitation(ana, bia, &number, minute),
                  GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AcceptInvitation(number, minute), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.ChangeStage(number, GameStage::Accepted, GameStage::Started),
                  GameDatabase::Outcome::Done);
    }
    // A game minute in two real seconds.
    server.extraArguments = {"--clock-speed", "30"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    const std::string relay = "arq=\\xadrez\\games\\" + std::to_string(number) + ".txt";
    const std::string page = "txtcod=" + std::to_string(number) + ".txt";

    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=0-PLAY-E2E4-0&").body, "OK");
    EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=0&").body, "0-PLAY-E2E4-0");
    // Both sides have moved (a game a side never moved in is aborted instead).
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-0&").body, "OK");
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=0-PLAY-G1F3-0&").body, "OK");
    // Bia's window reads the move: her clock runs. She never answers.
    EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=2&").body, "0-PLAY-G1F3-0");
    const std::string running = http.Post("/xadrez/chrelogio.asp", page + "&txtid=2&").body;
    EXPECT_EQ(running.substr(0, 11), "60+0|60000|") << running;
    EXPECT_EQ(running.substr(running.size() - 2), "|2") << running;

    std::string white;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (white.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        white = http.Post("/xadrez/chgetlance.asp", page + "&txtid=1&txtmsn=&").body;
    }
    EXPECT_EQ(white, "150||1|tempo");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&").body, "150||1|tempo");
    EXPECT_EQ(http.Post("/xadrez/chrelogio.asp", page + "&txtid=1&").body, "60+0|60000|0|0");
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-B8C6-0&").status, 409);
}

using namespace std::string_literals;

namespace {

/// A database with Ana and Bia and, when `control` is given, a game between them accepted
/// with that control and started; its number in `number`.
void PrepareGame(const ServerProcess &server, std::optional<TimeControl> control, int *number) {
    GameDatabase database;
    ASSERT_TRUE(database.Open(server.DatabasePath())) << database.ErrorText();
    int ana = 0;
    int bia = 0;
    ASSERT_EQ(database.AddUser("ana", "Ana", "-", &ana), GameDatabase::Outcome::Done);
    ASSERT_EQ(database.AddUser("bia", "Bia", "-", &bia), GameDatabase::Outcome::Done);
    if (!control)
        return;
    ASSERT_EQ(database.CreateInvitation(ana, bia, number, *control), GameDatabase::Outcome::Done);
    ASSERT_EQ(database.AcceptInvitation(*number, *control), GameDatabase::Outcome::Done);
    ASSERT_EQ(database.ChangeStage(*number, GameStage::Accepted, GameStage::Started),
              GameDatabase::Outcome::Done);
}

/// The figure of a clock reply ("control|white|black|running") for `white` or black.
long long ClockFigure(const std::string &reply, bool white) {
    const std::size_t first = reply.find('|') + 1;
    const std::size_t second = reply.find('|', first) + 1;
    return std::atoll(reply.c_str() + (white ? first : second));
}

} // namespace

TEST(ServerClock, ARestartChargesTheTimeTheServerWasAwayToNobody) {
    ServerProcess server;
    int number = 0;
    PrepareGame(server, TimeControl{30'000, 0}, &number);
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const std::string relay = "arq=\\xadrez\\games\\" + std::to_string(number) + ".txt";
    const std::string page = "txtcod=" + std::to_string(number) + ".txt&txtid=2&";
    using std::chrono::steady_clock;
    const auto msSince = [](steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start)
            .count();
    };
    long long served = 0; // the milliseconds the server was up with her clock running
    {
        const RawHttp http(server.Port());
        ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=0-PLAY-E2E4-0&").body, "OK");
        // Bia's window reads the move: her clock runs; then the server is gone for 8 s.
        const auto read = steady_clock::now();
        EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=0&").body, "0-PLAY-E2E4-0");
        served += msSince(read);
    }
    const auto beforeKill = steady_clock::now();
    server.Kill();
    served += msSince(beforeKill);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const auto restart = steady_clock::now();
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    const std::string clock = http.Post("/xadrez/chrelogio.asp", page).body;
    served += msSince(restart);
    // She is charged the time the server was up, and at most one heartbeat's second before
    // the crash, not the 8 s away (a loaded machine makes the time up longer, never that).
    EXPECT_GE(ClockFigure(clock, false), 30'000 - served - 1'000 - 200) << clock;
    EXPECT_LT(served, 7'000) << "too slow a machine to tell the time away from the time up";
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-0&").body, "OK");
}

TEST(ServerClock, AFlaggedPlayerCannotInterruptTheGameItLost) {
    ServerProcess server;
    int number = 0;
    PrepareGame(server, TimeControl{60'000, 0}, &number);
    // A game minute in two real seconds.
    server.extraArguments = {"--clock-speed", "30"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    const std::string relay = "arq=\\xadrez\\games\\" + std::to_string(number) + ".txt";
    const std::string page = "txtcod=" + std::to_string(number) + ".txt";
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=0-PLAY-E2E4-0&").body, "OK");
    EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=0&").body, "0-PLAY-E2E4-0");
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-0&").body, "OK");
    ASSERT_EQ(http.Post("/includes/env.asp", relay + "&msg=0-PLAY-G1F3-0&").body, "OK");
    EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=2&").body, "0-PLAY-G1F3-0");
    // Bia's minute passes without a request that would end the game; then she interrupts.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const RawReply interrupted =
        http.Post("/xadrez/chsetcommand.asp", page + "&txtid=2&txtcmd=130&txtmsg=&");
    EXPECT_EQ(interrupted.status, 409);
    EXPECT_EQ(interrupted.HeaderValue(Session::RefusalHeader), "game closed: the time ran out");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "&txtid=1&txtmsn=&").body, "150||1|tempo");
    EXPECT_EQ(http.Post("/xadrez/chgetlance.asp", page + "&txtid=2&txtmsn=&").body, "150||1|tempo");
}

TEST(ServerClock, AGameWhoseFirstMoveIsNotMadeInAMinuteIsAbortedForBoth) {
    ServerProcess server;
    PrepareGame(server, std::nullopt, nullptr);
    // A game minute in a real second.
    server.extraArguments = {"--clock-speed", "60"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const RawHttp http(server.Port());
    // Two games Bia accepts, the first of the file: in the second white never moves (nor
    // does its centre start its window), in the first black never answers.
    const int games[2] = {2, 1};
    for (const int game : {1, 2}) {
        ASSERT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body, "OK");
        for (const char *step : {"1", "4"})
            if (game == 1 || step == "1"s)
                ASSERT_EQ(http.Post("/xadrez/games.asp", "txtcod=" + std::to_string(game) +
                                                             "&txtcod2=" + step + "&act=start&")
                              .body,
                          "OK");
    }
    const auto relay = [](int game) {
        return "arq=\\xadrez\\games\\" + std::to_string(game) + ".txt";
    };
    const auto poll = [&](int game, int side) {
        return http
            .Post("/xadrez/chgetlance.asp", "txtcod=" + std::to_string(game) +
                                                ".txt&txtid=" + std::to_string(side) + "&txtmsn=&")
            .body;
    };
    // Bia's window opens and writes the names: the game has started.
    ASSERT_EQ(http.Post("/includes/env.asp", relay(games[0]) + "&msg=Pretas=Bia&").body, "OK");
    ASSERT_EQ(http.Post("/includes/env.asp", relay(games[1]) + "&msg=0-PLAY-E2E4-0&").body, "OK");
    EXPECT_EQ(http.Post("/includes/rec.asp", relay(games[1]) + "&indexpos=0&").body,
              "0-PLAY-E2E4-0");
    EXPECT_EQ(poll(games[0], 1), "");
    EXPECT_EQ(poll(games[1], 2), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (const int game : games) {
        EXPECT_EQ(poll(game, 1), "150||3|abortada") << game;
        EXPECT_EQ(poll(game, 2), "150||3|abortada") << game;
    }
    const RawReply late = http.Post("/includes/env.asp", relay(games[0]) + "&msg=0-PLAY-E2E4-0&");
    EXPECT_EQ(late.HeaderValue(Session::RefusalHeader),
              "game closed: a first move was not made in time");
    // The players may play again; an aborted game counts for nothing: no result may be
    // reported for it.
    EXPECT_EQ(http.Post("/xadrez/games.asp", "txtcod=1&txtcod2=2&act=new&").body, "OK");
    EXPECT_EQ(http.Post("/xadrez/games.asp",
                        "txtcod=" + std::to_string(games[1]) + "&txtcod2=1&txtcod3=2&act=end&")
                  .status,
              409);
}

TEST(ServerClock, ADatabaseOfGamesPlayedAtAnotherClockSpeedIsRefused) {
    ServerProcess server;
    int number = 0;
    PrepareGame(server, TimeControl{60'000, 0}, &number);
    server.extraArguments = {"--clock-speed", "30"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    ASSERT_EQ(server.Stop(), 0);
    server.extraArguments = {};
    EXPECT_FALSE(server.Start()) << "a game of 30 times faster clocks went on at normal speed";
    server.extraArguments = {"--clock-speed", "30"};
    EXPECT_TRUE(server.Start()) << server.ErrorText();
}
