// Database files of every earlier layout, from tests/data/server-layouts.sql, opened by
// today's server: each is brought to the current layout with nothing lost.

#include "gamearchive.h"
#include "gamedatabase.h"
#include "sqliteconnection.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

/// The blocks of the layouts file, by version: blocks[N - 1] is what version N added.
std::vector<std::string> LayoutBlocks() {
    // SERVER_LAYOUTS names the layouts file; if it cannot be read the stream stays empty, no
    // blocks come back, and the first test stops at its ASSERT_GE.
    std::ifstream file(SERVER_LAYOUTS);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> blocks;
    std::string line;
    while (std::getline(text, line)) {
        // Each "-- version " line opens a new block and is itself kept out of every block; lines
        // before the first header are dropped because no block exists yet. For example, a header,
        // two SQL lines, a header and one line give two blocks, the first holding both lines.
        if (line.starts_with("-- version "))
            blocks.emplace_back();
        else if (!blocks.empty())
            blocks.back() += line + "\n";
    }
    return blocks;
}

/// A file of layout `version`, made at `path`.
bool MakeLayoutFile(const std::string &path, std::size_t version) {
    // Removing the file first means each layout is built on an empty database, not on top of
    // tables left by the previous iteration.
    std::filesystem::remove(path);
    SqliteConnection file;
    if (!file.Open(path))
        return false;
    const std::vector<std::string> blocks = LayoutBlocks();
    // Blocks run in order from the first, so layout 3 is blocks 0, 1 and 2 executed one after
    // another, each building on what the earlier ones made.
    for (std::size_t v = 0; v < version && v < blocks.size(); ++v)
        if (!file.Execute(blocks[v].c_str()))
            return false;
    // A version beyond the last block still runs every block but reports failure, so no test runs
    // against a layout the file does not hold.
    return version <= blocks.size();
}

long long UserVersion(const std::string &path) {
    SqliteConnection file;
    file.Open(path);
    auto query = file.Prepare("PRAGMA user_version");
    return query.Step() ? query.Integer(0) : -1;
}

} // namespace

TEST(DatabaseLayouts, AFileOfEveryEarlierLayoutOpensWithNothingLost) {
    // The number of blocks is the newest layout, and the loop below tests each one from 1 up to
    // it.
    const std::size_t versions = LayoutBlocks().size();
    ASSERT_GE(versions, 5u);
    const std::string path = ::testing::TempDir() + "/xadrez-layout.db";
    const std::string fresh = ::testing::TempDir() + "/xadrez-layout-new.db";
    // A fresh file opened by GameDatabase is made at the current layout, so its user_version is
    // the target every upgraded file is compared with at the end of each iteration.
    std::filesystem::remove(fresh);
    {
        GameDatabase current;
        ASSERT_TRUE(current.Open(fresh)) << current.ErrorText();
    }
    for (std::size_t version = 1; version <= versions; ++version) {
        SCOPED_TRACE("layout " + std::to_string(version));
        ASSERT_TRUE(MakeLayoutFile(path, version));
        {
            GameDatabase database;
            ASSERT_TRUE(database.Open(path)) << database.ErrorText();
            // Accounts: found by login in any case, their names still taken.
            EXPECT_EQ(database.UserByLogin("ANA")->name, "Ana Souza");
            EXPECT_EQ(database.UserByLogin("bia")->passwordHash, "hash-bia");
            EXPECT_TRUE(database.NameTaken("ana souza"));
            EXPECT_EQ(database.AddUser("ana", "Outra", "-"), GameDatabase::Outcome::Refused);
            // Games and their relays, as they were.
            const auto finished = database.Game(1);
            ASSERT_TRUE(finished);
            EXPECT_EQ(finished->result, 1);
            EXPECT_EQ(
                database.RelayLines(1, 0),
                (std::vector<std::string>{"Brancas=Ana Souza", "0-PLAY-E2E4-1500", "1-ABANDON"}));
            const auto playing = database.Game(2);
            ASSERT_TRUE(playing);
            EXPECT_TRUE(playing->Playing());
            EXPECT_FALSE(playing->result);
            // Games stored before layouts had clocks read back with an unlimited control.
            EXPECT_FALSE(playing->control.Limited()) << "an older game has no clock";
            EXPECT_EQ(database.AppendRelayLine(2, "1-PLAY-D7D5-800"), GameDatabase::Outcome::Done);
            if (version >= 3) {
                // LiveSessions is given the fixed value 2000000000 and must return exactly one
                // session, code 2, which layouts from 3 on hold.
                const auto sessions = database.LiveSessions(2000000000);
                ASSERT_TRUE(sessions);
                ASSERT_EQ(sessions->size(), 1u);
                EXPECT_EQ(sessions->front().code, 2);
            }
            if (version >= 5) {
                // From layout 5 games carry a base time and relay lines a stored time, and both
                // survive the upgrade.
                EXPECT_EQ(database.Game(3)->control.baseMs, 300000);
                EXPECT_EQ(database.StampedRelayLines(3)->front().storedMs, 1765700000000);
            }
            // Older accounts come enabled, with their own passwords.
            EXPECT_FALSE(database.UserByLogin("ana")->disabled);
            EXPECT_FALSE(database.UserByLogin("ana")->mustChangePassword);
            // Only layout 6 and later hold a disabled account and one that must change its
            // password.
            if (version >= 6) {
                EXPECT_TRUE(database.UserByLogin("eva")->disabled);
                EXPECT_TRUE(database.UserByLogin("fabio")->mustChangePassword);
            }
            // The archive: a game finished before keeps its result, its moves counted, no
            // ending and no clocks; the rated game of version 7 keeps all of it.
            GameArchive archive(database);
            const auto old = archive.Finished(1);
            ASSERT_TRUE(old);
            // Game 1 has one move line, so one ply, and its result 1 appears in the PGN as "1-0".
            EXPECT_EQ(old->plies, 1);
            EXPECT_FALSE(old->ending);
            EXPECT_FALSE(old->rated);
            const auto oldPgn = archive.Pgn(*old);
            ASSERT_TRUE(oldPgn);
            EXPECT_NE(oldPgn->find("1. e4 1-0"), std::string::npos) << *oldPgn;
            EXPECT_FALSE(archive.Finished(2)) << "a game being played is not in the archive";
            // Layout 7 adds rated game 4: its ending, black's rating after the game, clock
            // comments in the PGN and the rating history all come through.
            if (version >= 7) {
                const auto rated = archive.Finished(4);
                ASSERT_TRUE(rated);
                EXPECT_EQ(rated->ending, GameEnding::Resignation);
                ASSERT_TRUE(rated->blackRating);
                EXPECT_EQ(rated->blackRating->after, 1662.5);
                const auto ratedPgn = archive.Pgn(*rated);
                ASSERT_TRUE(ratedPgn);
                EXPECT_NE(ratedPgn->find("1. e4 {[%clk 0:03:02]} 1... e5 {[%clk 0:03:01]} 0-1"),
                          std::string::npos)
                    << *ratedPgn;
                EXPECT_EQ(archive.RatingsOf(2, 1765800005000)->at(0).rating.rating, 1662.5);
            }
        }
        // Checked after the database is closed, so the version read is what the upgrade left on
        // disk.
        EXPECT_EQ(UserVersion(path), UserVersion(fresh)) << "brought to the current layout";
    }
    std::filesystem::remove(path);
    std::filesystem::remove(fresh);
}

// A layout-1 file with a trigger that aborts every UPDATE on users makes the first upgrade step
// fail part way.
TEST(DatabaseLayouts, AnUpgradeThatFailsPartWayLeavesTheFileAsItWas) {
    const std::string path = ::testing::TempDir() + "/xadrez-layout-failing.db";
    ASSERT_TRUE(MakeLayoutFile(path, 1));
    {
        // The first step writes every account's login key; this file refuses that write.
        SqliteConnection file;
        ASSERT_TRUE(file.Open(path));
        // RAISE(ABORT) carries the message "refused", which must reach GameDatabase::ErrorText.
        ASSERT_TRUE(file.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON users"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    }
    {
        GameDatabase database;
        EXPECT_FALSE(database.Open(path));
        EXPECT_NE(database.ErrorText().find("refused"), std::string::npos) << database.ErrorText();
    }
    // The version stays 1 and the login_key column added by the later layout is absent, so the
    // steps that did run left nothing behind.
    EXPECT_EQ(UserVersion(path), 1);
    SqliteConnection file;
    ASSERT_TRUE(file.Open(path));
    // Selecting a column that does not exist makes the query fail; Failed() being true is how its
    // absence is shown.
    auto laterColumn = file.Prepare("SELECT login_key FROM users");
    laterColumn.Step();
    EXPECT_TRUE(laterColumn.Failed()) << "no column of a later layout is left behind";
    std::filesystem::remove(path);
}
