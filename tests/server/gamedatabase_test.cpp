// The database file itself: a damaged file is refused at start, and reads never queue
// behind a write waiting for the disk.

#include "damagedfile.h"
#include "gamedatabase.h"
#include "sqliteconnection.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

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

TEST(GameDatabaseFile, AGameIsReadWhileAWriteWaitsForTheFile) {
    // The held reads look up their game on every read; waiting behind writes, which hold the
    // database while they sync the disk, they would bring a stored move late to its reader.
    const std::string path = ::testing::TempDir() + "/xadrez-reads.db";
    std::remove(path.c_str());
    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    int white = 0;
    int black = 0;
    int game = 0;
    ASSERT_EQ(database.AddUser("ana", "Ana", "-", &white), GameDatabase::Outcome::Done);
    ASSERT_EQ(database.AddUser("bia", "Bia", "-", &black), GameDatabase::Outcome::Done);
    ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);

    // Another program holds the file's write lock: the write waits for it, holding the
    // database, until the lock is given back.
    SqliteConnection other;
    ASSERT_TRUE(other.Open(path));
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));
    std::latch writing(1);
    GameDatabase::Outcome written = GameDatabase::Outcome::Failed;
    std::thread writer([&] {
        writing.count_down();
        written = database.AppendRelayLine(game, "0-PLAY-E2E4-1000");
    });
    writing.wait();
    const auto record = database.Game(game);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->white, white);
    // Given back only once the read is done: a read that waited for the write would have
    // made it give up (after its 5 s) instead.
    ASSERT_TRUE(other.Execute("ROLLBACK"));
    writer.join();
    EXPECT_EQ(written, GameDatabase::Outcome::Done);
    const auto lines = database.RelayLines(game, 0);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, std::vector<std::string>{"0-PLAY-E2E4-1000"});
    std::remove(path.c_str());
}
