// The bounds that protect the server's disk, as attacks against the real program: unfinished
// games per account, games left open, relay bytes per account and day; each with the game
// of a legitimate pair of players going on unchanged.

#include "gamedatabase.h"
#include "idlegamesweep.h"
#include "rawhttp.h"
#include "relayallowance.h"
#include "relayline.h"
#include "relayrefusal.h"
#include "requestbodies.h"
#include "serverprocess.h"
#include "session.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string Relay(int game) {
    return "arq=\\xadrez\\games\\" + std::to_string(game) + ".txt&msg=";
}

std::string GamePage(int game, int side) {
    return "txtcod=" + std::to_string(game) + ".txt&txtid=" + std::to_string(side) + "&txtmsn=&";
}

class ServerBoundsTest : public ::testing::Test {
protected:
    /// Adds the users to the database before the server starts; their codes are 1, 2, ...
    void AddUsers(GameDatabase &database, std::initializer_list<const char *> logins) {
        for (const char *login : logins)
            ASSERT_EQ(database.AddUser(login, std::string("Nome ") + login, "-"),
                      GameDatabase::Outcome::Done);
    }

    /// A game accepted by `black` and started, holding `lines` stored now.
    int PlayedGame(GameDatabase &database, int white, int black,
                   std::initializer_list<const char *> lines, const TimeControl &control = {}) {
        int number = 0;
        EXPECT_EQ(database.CreateInvitation(white, black, &number, control),
                  GameDatabase::Outcome::Done);
        EXPECT_EQ(database.AcceptInvitation(number, control), GameDatabase::Outcome::Done);
        EXPECT_EQ(database.ChangeStage(number, GameStage::Accepted, GameStage::Started),
                  GameDatabase::Outcome::Done);
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        for (const char *line : lines)
            EXPECT_EQ(database.AppendRelayLine(number, line, std::nullopt, now),
                      GameDatabase::Outcome::Done);
        return number;
    }

    RawReply Post(const std::string &target, const std::string &body) const {
        return RawHttp(server.Port()).Post(target, body);
    }

    ServerProcess server;
};

} // namespace

TEST_F(ServerBoundsTest, TwoAccountsInCollusionHoldAtMostTenUnfinishedGames) {
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        AddUsers(database, {"ana", "bia", "caio", "dora"});
    }
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // Ana invites Bia, Bia accepts, Ana's window starts: as fast as the server answers, and
    // nobody ever plays.
    int made = 0;
    RawReply refused;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        const int number = made + 1;
        refused = Post("/xadrez/games.asp", RequestBody::Invite(1, 2));
        if (refused.body != "OK")
            break;
        ASSERT_EQ(Post("/xadrez/games.asp", RequestBody::Start(number, StartStep::Accepted)).body,
                  "OK");
        ASSERT_EQ(
            Post("/xadrez/games.asp", RequestBody::Start(number, StartStep::WindowStarted)).body,
            "OK");
        ++made;
    }
    EXPECT_EQ(made, GameDatabase::MaximumUnfinishedGames);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.HeaderValue(Session::RefusalHeader).rfind("too many unfinished games: ", 0),
              0u)
        << refused.HeaderValue(Session::RefusalHeader);
    EXPECT_EQ(Post("/xadrez/games.asp", RequestBody::Invite(2, 1)).status, 409);
    // An invitation to Bia costs Caio one of his; Bia cannot accept it.
    const int toBia = made + 1;
    ASSERT_EQ(Post("/xadrez/games.asp", RequestBody::Invite(3, 2)).body, "OK");
    EXPECT_EQ(Post("/xadrez/games.asp", RequestBody::Start(toBia, StartStep::Accepted)).status,
              409);
    // Caio and Dora play as before.
    const int fair = toBia + 1;
    ASSERT_EQ(Post("/xadrez/games.asp", RequestBody::Invite(3, 4)).body, "OK");
    ASSERT_EQ(Post("/xadrez/games.asp", RequestBody::Start(fair, StartStep::Accepted)).body, "OK");
    ASSERT_EQ(Post("/xadrez/games.asp", RequestBody::Start(fair, StartStep::WindowStarted)).body,
              "OK");
    for (const char *line : {"0-PLAY-E2E4-1000", "1-PLAY-E7E5-1000", "0-ABANDON-"})
        EXPECT_EQ(Post("/includes/env.asp", Relay(fair) + line + "&").body, "OK") << line;
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", GamePage(fair, 1)).body, "150||2");
}

TEST_F(ServerBoundsTest,
       AGameWithNoRelayLineForADayIsEndedAndBothPagesSaySoAsIsAnUnansweredInvitation) {
    const TimeControl tenMinutes{600'000, 0};
    int onTime = 0;
    int neverAnswered = 0;
    int neverBegun = 0;
    int bothMoved = 0;
    int fair = 0;
    int unanswered = 0;
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        AddUsers(database, {"ana", "bia", "caio", "dora", "eva", "fabio", "gil", "hugo"});
        onTime = PlayedGame(database, 1, 2, {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1"}, tenMinutes);
        neverAnswered = PlayedGame(database, 3, 4, {"0-PLAY-E2E4-1"});
        neverBegun = PlayedGame(database, 5, 6, {});
        bothMoved = PlayedGame(database, 1, 4, {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "0-PLAY-G1F3-1"});
        fair = PlayedGame(database, 7, 8, {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1"});
        ASSERT_EQ(database.CreateInvitation(2, 3, &unanswered), GameDatabase::Outcome::Done);
    }
    // A day of the games' clock in a little over four real seconds.
    server.extraArguments = {"--clock-speed", "20000"};
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const auto idleLimit = std::chrono::milliseconds(IdleGameSweep::IdleLimit) / 20000;
    // Gil and Hugo go on playing, a move every fraction of the limit, until the others end.
    const char *fairMoves[] = {"0-PLAY-G1F3-1", "1-PLAY-B8C6-1", "0-PLAY-F1C4-1", "1-PLAY-G8F6-1",
                               "0-PLAY-D2D3-1", "1-PLAY-F8C5-1", "0-PLAY-B1C3-1", "1-PLAY-D7D6-1",
                               "0-PLAY-C1G5-1", "1-PLAY-H7H6-1", "0-PLAY-G5H4-1", "1-PLAY-G7G5-1",
                               "0-PLAY-H4G3-1"};
    std::size_t played = 0;
    const auto deadline = std::chrono::steady_clock::now() + 4 * idleLimit;
    while (Post("/xadrez/chgetlance.asp", GamePage(neverBegun, 1)).body.empty() &&
           std::chrono::steady_clock::now() < deadline && played + 1 < std::size(fairMoves)) {
        ASSERT_EQ(Post("/includes/env.asp", Relay(fair) + fairMoves[played] + "&").body, "OK")
            << fairMoves[played];
        ++played;
        std::this_thread::sleep_for(idleLimit / 5);
    }
    const struct {
        int game;
        const char *ending;
    } endings[] = {
        {onTime, "150||2|tempo"},           // white to move ran out of time
        {neverAnswered, "150||3|abortada"}, // black never moved
        {neverBegun, "150||3|abortada"},    // nobody moved
        {bothMoved, "150||0"},              // no clock: a draw by abandonment
    };
    for (const auto &ending : endings)
        for (const int side : {1, 2})
            EXPECT_EQ(Post("/xadrez/chgetlance.asp", GamePage(ending.game, side)).body,
                      ending.ending)
                << "game " << ending.game << " side " << side;
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", GamePage(fair, 1)).body, "");
    EXPECT_EQ(Post("/includes/env.asp", Relay(fair) + fairMoves[played] + "&").body, "OK");
    // Bia's invitation to Caio, never answered, was withdrawn: Caio can no longer accept it.
    EXPECT_EQ(Post("/xadrez/games.asp", RequestBody::Start(unanswered, StartStep::Accepted)).status,
              409);
}

TEST_F(ServerBoundsTest, PastTheDailyCeilingOnlyLinesThatNeitherMoveNorDecideAreRefused) {
    int current = 0;
    int fair = 0;
    {
        // Bia has written her day's relay bytes in three games of long name lines, as a server
        // that took them let her; the count survives the restart.
        GameDatabase database;
        ASSERT_TRUE(database.Open(server.DatabasePath()));
        AddUsers(database, {"ana", "bia", "caio", "dora"});
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        std::size_t written = 0;
        while (written < RelayAllowance::DailyBytes) {
            int game = 0;
            ASSERT_EQ(database.CreateStartedGame(1, 2, &game), GameDatabase::Outcome::Done);
            for (;;) {
                const std::size_t length =
                    std::min(RelayLine::MaximumLineLength, RelayAllowance::DailyBytes - written);
                const std::string line = RelayLine::WhiteName(
                    std::string(length - RelayLine::WhiteName("").size(), 'x'));
                if (database.AppendRelayLine(game, line, std::nullopt, now) !=
                    GameDatabase::Outcome::Done)
                    break;
                written += line.size();
                if (written == RelayAllowance::DailyBytes)
                    break;
            }
        }
        current = PlayedGame(database, 1, 2, {});
        fair = PlayedGame(database, 3, 4, {});
    }
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const auto append = [this](int game, const std::string &line) {
        return Post("/includes/env.asp", Relay(game) + line + "&");
    };
    EXPECT_EQ(append(current, "0-PLAY-E2E4-1").body, "OK");
    // Her draw offer finds no room; her move, Ana's offer and her acceptance still do.
    const RawReply refused = append(current, "1-EMPATE-");
    EXPECT_EQ(refused.status, 409);
    const std::string reason = refused.HeaderValue(Session::RefusalHeader);
    EXPECT_EQ(reason, std::string(RelayRefusal::LinePrefix) +
                          "the account has written its relay bytes for today");
    EXPECT_FALSE(RelayRefusal::ClosesGame(reason));
    EXPECT_EQ(append(current, "1-PLAY-E7E5-1").body, "OK");
    EXPECT_EQ(append(current, "0-EMPATE-").body, "OK");
    EXPECT_EQ(append(current, "1-ACEITOEMPATE-").body, "OK");
    EXPECT_EQ(Post("/xadrez/chgetlance.asp", GamePage(current, 1)).body, "150||0");
    // Caio and Dora write their names, an offer and moves as ever.
    for (const char *fairLine : {"Brancas=Caio", "Pretas=Dora", "0-PLAY-E2E4-1", "1-EMPATE-",
                                 "1-PLAY-E7E5-1", "0-ACEITOEMPATE-"})
        EXPECT_EQ(append(fair, fairLine).body, "OK") << fairLine;
}
