#pragma once

#include "accountpages.h"
#include "fakeclock.h"
#include "gamedatabase.h"
#include "gamepages.h"
#include "presencepages.h"
#include "relaypages.h"

#include <gtest/gtest.h>

/// Every page of the server on a database in memory, with a clock the test moves and the
/// cheapest password hash.
class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(database.Open(":memory:")) << database.ErrorText(); }

    /// Makes an account and returns its code.
    int AddUser(const std::string &login, const std::string &name,
                const std::string &password = "senha") {
        int code = 0;
        EXPECT_EQ(database.AddUser(login, name, *hasher.Hash(password), &code),
                  GameDatabase::Outcome::Done);
        return code;
    }

    /// Makes a game that both players have started and returns its number.
    int AddStartedGame(int white, int black) {
        int number = 0;
        EXPECT_EQ(database.CreateStartedGame(white, black, &number), GameDatabase::Outcome::Done);
        return number;
    }

    /// The presence reply of a ping by the user.
    std::string Ping(int code) {
        return presencePages.Logs("txtcod=" + std::to_string(code) + "&act=ping&").body;
    }

    FakeClock clock;
    GameDatabase database;
    PasswordHasher hasher{PasswordHasher::Cost::Minimal};
    LoginThrottle throttle{clock};
    PresenceRegister presence{clock};
    AccountPages accounts{database, hasher, throttle};
    PresencePages presencePages{database, presence};
    GameReferee referee{database, clock};
    RelayPages relay{database, referee};
    GamePages game{database, referee};
};
