// xadrez-admin's backups, the real program on a real database that is being written.

#include "adminrun.h"
#include "backuprotation.h"
#include "gamedatabase.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// What a run said, standard output and error together, as a host reads it in a terminal.
std::string Said(const AdminRun &run) {
    // Output comes first and errors after, so lines from the two streams are not interleaved in
    // the order the program wrote them.
    return run.output + run.errors;
}

class ServerBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at once apart, and
        // removing the folder first clears what a run that died before TearDown left behind.
        folder = fs::temp_directory_path() / ("backup-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        live = (folder / "xadrez.db").string();
        ASSERT_TRUE(database.Open(live)) << database.ErrorText();
        int white = 0, black = 0;
        // AddUser stores each new user's code through the last argument, and every game below is
        // played between these same two codes.
        ASSERT_EQ(database.AddUser("ana", "Ana", "hash", &white), GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AddUser("bia", "Bia", "hash", &black), GameDatabase::Outcome::Done);
        // Each of the four slots gets its own started game, so the backup test has four relays to
        // write at once.
        for (int &game : games)
            ASSERT_EQ(database.CreateStartedGame(white, black, &game), GameDatabase::Outcome::Done);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> Lines(GameDatabase &from, int game) {
        std::vector<std::string> lines;
        while (true) {
            // The first call asks from offset 0 and each later one from the count already
            // gathered. An absent result ends the loop like an empty batch, so a failed read
            // returns the lines read so far.
            const auto more = from.RelayLines(game, static_cast<long long>(lines.size()));
            if (!more || more->empty())
                return lines;
            lines.insert(lines.end(), more->begin(), more->end());
        }
    }

    fs::path folder;
    std::string live;
    GameDatabase database;
    // Zero until SetUp stores the four game numbers.
    int games[4] = {};
};

} // namespace

TEST_F(ServerBackupTest, ACopyMadeWhileLinesAreWrittenHoldsEveryLineAcknowledgedBeforeIt) {
    // Writers append to every game while the copy is made; each acknowledged line is counted.
    std::atomic<bool> stop = false;
    // Atomic because each writer stores its count while the main thread reads it.
    std::atomic<int> acknowledged[4] = {};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            // A writer stops when told to, after MaximumRelayLines lines, or at the first append
            // that is not Done.
            for (int i = 0; !stop && i < GameDatabase::MaximumRelayLines; ++i) {
                const std::string line = "0-PANIC-" + std::to_string(i);
                if (database.AppendRelayLine(games[w], line) != GameDatabase::Outcome::Done)
                    return;
                // Stored only after the append returned Done, so the count never exceeds what the
                // database acknowledged.
                acknowledged[w] = i + 1;
            }
        });
    // Waiting until writer 0 has 200 lines makes the copy start while every relay is being
    // written. The other writers may be at any count.
    while (acknowledged[0] < 200)
        std::this_thread::yield();
    int before[4];
    // These counts were taken before the backup started, so every line they cover must be in the
    // copy.
    for (int g = 0; g < 4; ++g)
        before[g] = acknowledged[g];
    const std::string copy = (folder / "copia.db").string();
    const AdminRun backup = RunAdminProgram("--db " + live + " backup " + copy);
    // Set only after the backup run returns, so writes go on during the whole copy.
    stop = true;
    for (auto &writer : writers)
        writer.join();
    ASSERT_EQ(backup.status, 0) << Said(backup);
    EXPECT_NE(backup.output.find("written to " + copy), std::string::npos) << Said(backup);
    EXPECT_FALSE(fs::exists(copy + ".parcial"));
    EXPECT_FALSE(fs::exists(copy + "-wal"));

    // Restored: the server opens the copy as its database.
    GameDatabase restored;
    ASSERT_TRUE(restored.Open(copy)) << restored.ErrorText();
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        const std::vector<std::string> kept = Lines(restored, games[g]);
        const std::vector<std::string> all = Lines(database, games[g]);
        // Nothing acknowledged before the copy began may be missing; more is allowed.
        ASSERT_GE(kept.size(), static_cast<std::size_t>(before[g]));
        // What the copy holds is the live relay as it was at one moment: a prefix of it.
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
    }
}

TEST_F(ServerBackupTest, AFailedBackupSaysWhyAndLeavesTheLiveDatabaseAndNoHalfCopy) {
    // This single known line lets the end of the test check that no failure touched the live
    // relay.
    ASSERT_EQ(database.AppendRelayLine(games[0], "0-PLAY-E2E4-100"), GameDatabase::Outcome::Done);
    // A database big enough that a small file-size limit stops the copy part way.
    for (int i = 0; i < 400; ++i)
        database.AppendRelayLine(games[1], "1-PANIC-" + std::string(1000, 'x'));
    const std::string copy = (folder / "copia.db").string();
    // Every case runs the real program and must fail with its own message on standard error.
    const struct {
        const char *name;
        std::string arguments;
        std::string before;
        const char *said;
    } cases[] = {
        {"no such database", "--db " + (folder / "nada.db").string() + " backup " + copy, "",
         "no database at"},
        {"a folder that does not exist",
         "--db " + live + " backup " + (folder / "falta" / "copia.db").string(), "",
         "cannot write"},
        {"the copy cannot replace the live database", "--db " + live + " backup " + live, "",
         "cannot replace the live database"},
        {"a full disk", "--db " + live + " backup " + copy, "ulimit -f 64; ", "backup failed"},
        {"an unknown command", "--db " + live + " restaurar " + copy, "", "unknown command"},
    };
    // The full-disk case depends on the roughly 400 KB of lines added above: the ulimit text
    // passed with it caps file size below that, so the copy stops part way.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AdminRun run = RunAdminProgram(c.arguments, c.before);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << Said(run);
        // All cases share one copy path, so a file left by any case also fails every later case.
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(copy + ".parcial"));
    }
    EXPECT_EQ(Lines(database, games[0]), std::vector<std::string>{"0-PLAY-E2E4-100"});
    GameDatabase reopened;
    // Reopening proves the failed runs left the live file usable.
    EXPECT_TRUE(reopened.Open(live)) << reopened.ErrorText();
}

TEST_F(ServerBackupTest, DailyRunsKeepSevenDailyAndFourWeeklyCopies) {
    const fs::path copies = folder / "copias";
    fs::create_directories(copies);
    std::ofstream(copies / "LEIAME.txt") << "not a copy\n";
    using namespace std::chrono;
    // Forty runs cover 2026-12-01 to 2027-01-09; for example, day 31 is 2027-01-01.
    const sys_days first = sys_days(year(2026) / December / 1);
    for (int day = 0; day < 40; ++day) {
        const year_month_day date(first + days(day));
        // "YYYY-MM-DD" needs 11 bytes with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        const AdminRun run = RunAdminProgram("--db " + live + " backup-rotate " + copies.string() +
                                             " --date " + text);
        ASSERT_EQ(run.status, 0) << Said(run);
    }
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(copies))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no order.
    std::sort(names.begin(), names.end());
    // Only the seven newest dailies and the four newest weeklies, a week apart, remain; LEIAME.txt
    // shows that files not named as copies are left alone.
    const std::vector<std::string> expected = {
        "LEIAME.txt",
        "diaria-2027-01-03.db",
        "diaria-2027-01-04.db",
        "diaria-2027-01-05.db",
        "diaria-2027-01-06.db",
        "diaria-2027-01-07.db",
        "diaria-2027-01-08.db",
        "diaria-2027-01-09.db",
        "semanal-2026-12-15.db",
        "semanal-2026-12-22.db",
        "semanal-2026-12-29.db",
        "semanal-2027-01-05.db",
    };
    EXPECT_EQ(names, expected);
    GameDatabase weekly;
    // A weekly copy must open as a working database, not only exist.
    EXPECT_TRUE(weekly.Open((copies / "semanal-2027-01-05.db").string())) << weekly.ErrorText();
}

TEST(BackupRotation, DatesAreReadStrictly) {
    // 2028 is a leap year, so February 29 passes; the same day in 2027 fails, as do one-digit
    // months, two-digit years and trailing text.
    EXPECT_TRUE(ParseIsoDate("2026-12-14"));
    EXPECT_TRUE(ParseIsoDate("2028-02-29"));
    for (const char *text : {"2026-13-01", "2026-02-30", "2026-1-01", "26-12-14", "2026-12-14x", "",
                             "amanhã", "2027-02-29"})
        EXPECT_FALSE(ParseIsoDate(text)) << text;
}
