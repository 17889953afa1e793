// The database file itself: a damaged file is refused at start.

#include "damagedfile.h"
#include "gamedatabase.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(GameDatabaseFile, ADamagedFileIsRefusedWithAClearMessage) {
    const std::string path = ::testing::TempDir() + "/xadrez-damaged.db";
    std::remove(path.c_str());
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << database.ErrorText();
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(
                database.AddUser("u" + std::to_string(i), "Jogador " + std::to_string(i), "-"),
                GameDatabase::Outcome::Done);
    }
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << "an intact file opens again";
    }
    ASSERT_TRUE(DamageThirdPage(path));
    GameDatabase database;
    EXPECT_FALSE(database.Open(path));
    EXPECT_NE(database.ErrorText().find("damaged"), std::string::npos) << database.ErrorText();
    std::remove(path.c_str());
}
