// A one-minute game against the real program, its clocks sped up: the side that does not
// move runs out of time, and both players' game pages say so.

#include "gamedatabase.h"
#include "rawhttp.h"
#include "serverprocess.h"

#include <chrono>
#include <gtest/gtest.h>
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
    // Bia's window reads the move: her clock runs. She never answers.
    EXPECT_EQ(http.Post("/includes/rec.asp", relay + "&indexpos=0&").body, "0-PLAY-E2E4-0");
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
    EXPECT_EQ(http.Post("/includes/env.asp", relay + "&msg=1-PLAY-E7E5-0&").status, 409);
}
