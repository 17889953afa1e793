/*
 * Tests SessionTable against a FakeClock. A token from Begin resolves to its user code until it
 * goes a Lifetime unused; a later Begin for the same user or an End removes it, and malformed
 * tokens resolve to nothing. The stored test backs the table with a SessionStore in a GameDatabase
 * file made from an older layout. It simulates a restart by building a second table on the same
 * file, then checks which sessions survive and that only SessionStore::KeyOf values, never raw
 * tokens, reach the files.
 */
#include "fakeclock.h"
#include "olderlayout.h"
#include "sessiontable.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sodium.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// The bytes of a file; empty when there is none.
std::string FileBytes(const std::string &path) {
    // A missing file leaves the stream failed, so the iterator range is empty and the result is an
    // empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SessionTable, ATokenActsForItsUserUntilUnusedForItsLifetime) {
    ASSERT_GE(sodium_init(), 0);
    FakeClock clock;
    SessionTable sessions(clock);
    const std::string ana = *sessions.Begin(7);
    const std::string bia = *sessions.Begin(8);
    // The token is TokenBytes bytes written as lowercase hex, two characters per byte, so any
    // other character would show a different encoding.
    EXPECT_EQ(ana.size(), 2 * SessionTable::TokenBytes);
    EXPECT_EQ(ana.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(ana, bia);
    EXPECT_EQ(sessions.UserOf(ana), 7);
    EXPECT_EQ(sessions.UserOf(bia), 8);

    // Each use keeps the session alive; a lifetime without one ends it.
    clock.Advance(SessionTable::Lifetime - std::chrono::seconds(1));
    EXPECT_EQ(sessions.UserOf(ana), 7);
    // By now ana has lived nearly two lifetimes, yet each UserOf in between renewed it; bia had no
    // use since Begin, so the second advance ends it.
    clock.Advance(SessionTable::Lifetime - std::chrono::seconds(1));
    EXPECT_EQ(sessions.UserOf(ana), 7);
    EXPECT_EQ(sessions.UserOf(bia), std::nullopt);
}

TEST(SessionTable, ANewLoginOrALogoffEndsTheOldSessionAndForgedTokensActForNobody) {
    ASSERT_GE(sodium_init(), 0);
    FakeClock clock;
    SessionTable sessions(clock);
    const std::string first = *sessions.Begin(7);
    const std::string second = *sessions.Begin(7);
    EXPECT_EQ(sessions.UserOf(first), std::nullopt);
    EXPECT_EQ(sessions.UserOf(second), 7);
    // Covers empty text, one character short, one character extra, the right length with the wrong
    // content, and an oversized input; each must resolve to nobody.
    for (const std::string &forged :
         {std::string(), second.substr(0, second.size() - 1), second + "0",
          std::string(second.size(), '0'), std::string(100000, 'a')})
        EXPECT_EQ(sessions.UserOf(forged), std::nullopt) << forged.substr(0, 40);
    sessions.End(second);
    EXPECT_EQ(sessions.UserOf(second), std::nullopt);
}

TEST(StoredSessions, LiveSessionsOutliveARestartAndEndedOnesAndTokensDoNotReachTheFile) {
    ASSERT_GE(sodium_init(), 0);
    const std::string path = ::testing::TempDir() + "/xadrez-sessions.db";
    // The database writes through the "-wal" and "-shm" side files, so all three are cleared first
    // and searched later; a leftover from an earlier run could otherwise hold tokens.
    const std::vector<std::string> files = {path, path + "-wal", path + "-shm"};
    for (const std::string &file : files)
        std::remove(file.c_str());
    {
        // A file as a server without stored sessions left it.
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << database.ErrorText();
        ASSERT_TRUE(MakeOlderLayout(path, 2));
    }

    FakeClock clock;
    int ana = 0, bia = 0, cid = 0, dan = 0;
    std::string pinged, idle, replaced, current, loggedOff;
    {
        GameDatabase database;
        ASSERT_TRUE(database.Open(path)) << database.ErrorText();
        for (auto [login, code] :
             {std::pair{"ana", &ana}, {"bia", &bia}, {"cid", &cid}, {"dan", &dan}})
            ASSERT_EQ(database.AddUser(login, login, "-", code), GameDatabase::Outcome::Done);
        SessionStore store(database);
        SessionTable sessions(clock, &store);
        pinged = *sessions.Begin(ana);
        idle = *sessions.Begin(bia);
        replaced = *sessions.Begin(cid);
        loggedOff = *sessions.Begin(dan);
        // The centre's pings every 15 seconds keep the sessions alive; few of them are
        // written, and the last comes just before one would be.
        for (int ping = 0; ping < 39; ++ping) {
            clock.Advance(15s);
            ASSERT_EQ(sessions.UserOf(pinged), ana);
            ASSERT_EQ(sessions.UserOf(replaced), cid);
            ASSERT_EQ(sessions.UserOf(loggedOff), dan);
        }
        // A second Begin for cid ends `replaced`, and End removes dan's session; both happen
        // before the scope closes the table, store and database.
        current = *sessions.Begin(cid);
        sessions.End(loggedOff);
    }

    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    SessionStore store(database);
    SessionTable sessions(clock, &store);
    // A restart may end a session up to the stored end's slack early, never more.
    clock.Advance(SessionTable::Lifetime - SessionTable::StoreSlack - 1s);
    EXPECT_EQ(sessions.UserOf(pinged), ana);
    EXPECT_EQ(sessions.UserOf(current), cid);
    EXPECT_EQ(sessions.UserOf(idle), std::nullopt) << "ended unused before the restart";
    EXPECT_EQ(sessions.UserOf(replaced), std::nullopt) << "ended by a new login";
    EXPECT_EQ(sessions.UserOf(loggedOff), std::nullopt) << "ended by its logoff";

    std::string stored;
    for (const std::string &file : files)
        stored += FileBytes(file);
    // This positive check proves the search can find stored session data, so the absence checks
    // below carry weight.
    ASSERT_NE(stored.find(SessionStore::KeyOf(pinged)), std::string::npos)
        << "the sessions are in the files searched";
    for (const std::string &token : {pinged, idle, replaced, current, loggedOff})
        EXPECT_EQ(stored.find(token), std::string::npos) << "a token in clear: " << token;
    for (const std::string &file : files)
        std::remove(file.c_str());
}
