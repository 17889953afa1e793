// archive-bench: how long the archive's pages take for a player with a long history, and
// what rating a game adds to the commit of its result.
//
// It fills a database file with N finished games of one player (random legal games of up to
// 80 moves, each with its clock readings, rated), then times in process: one page of the
// history, every page in turn, one game as PGN, every game as one PGN file (the first time,
// which writes and keeps every movetext, as for games finished before the server kept them,
// and later), what writing one game's movetext adds at its end, and the commit of a result
// with and without the ratings' update (the same game, rated or casual).
//
// usage: archive-bench [--games N] [--db PATH]

#include "archivepages.h"
#include "gamedatabase.h"
#include "randomgame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// The median time of `runs` calls of `work`, in milliseconds.
double Median(int runs, const std::function<void()> &work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// Stores `games` finished rated games between the two players in one commit, as the
/// referee would have stored them: each move's line with its time and clock reading.
bool Fill(GameDatabase &database, int white, int black, int games) {
    return database.WithConnection([&](SqliteConnection &connection) {
        if (!connection.Execute("BEGIN"))
            return false;
        long long ms = 1'765'000'000'000;
        for (int i = 0; i < games; ++i) {
            const std::vector<ScriptedLine> lines = RandomGame(static_cast<std::uint32_t>(i), 80);
            const bool whiteFirst = i % 2 == 0;
            auto game = connection.Prepare(
                "INSERT INTO games (white, black, stage, result, clock_base_ms,"
                " clock_increment_ms, rated, ending, ended_ms, plies) VALUES (?1, ?2, 2, ?3,"
                " 180000, 2000, 1, 'resignation', ?4, ?5)");
            game.Bind(1, whiteFirst ? white : black)
                .Bind(2, whiteFirst ? black : white)
                .Bind(3, 1 + i % 2)
                .Bind(4, ms + 600'000)
                .Bind(5, static_cast<long long>(lines.size()))
                .Step();
            if (game.Failed())
                return false;
            const long long number = connection.LastInsertId();
            long long position = 0;
            for (const ScriptedLine &line : lines) {
                ms += 2'000;
                auto insert = connection.Prepare(
                    "INSERT INTO relay_lines (game, position, line, stored_ms, clock_ms)"
                    " VALUES (?1, ?2, ?3, ?4, ?5)");
                insert.Bind(1, number)
                    .Bind(2, position)
                    .Bind(3, line.line)
                    .Bind(4, ms)
                    .Bind(5, 182'000 - position * 500)
                    .Step();
                if (insert.Failed())
                    return false;
                ++position;
            }
            auto rating = connection.Prepare(
                "INSERT INTO game_ratings VALUES (?1, 'blitz', 1500, 1510, 80, 1500, 1490, 80)");
            rating.Bind(1, number).Step();
            if (rating.Failed())
                return false;
            ms += 600'000;
        }
        return connection.Execute("COMMIT");
    });
}

/// A game between the two players with a move each, rated or not, ready for its result.
int GameReadyToEnd(GameDatabase &database, int white, int black, bool rated) {
    int number = 0;
    database.CreateStartedGame(white, black, &number);
    database.WithConnection([&](SqliteConnection &connection) {
        auto update = connection.Prepare("UPDATE games SET rated = ?2, clock_base_ms = 180000,"
                                         " clock_increment_ms = 2000 WHERE number = ?1");
        update.Bind(1, number).Bind(2, rated ? 1LL : 0LL).Step();
        return !update.Failed();
    });
    database.AppendRelayLine(number, "0-PLAY-E2E4-1");
    database.AppendRelayLine(number, "1-PLAY-E7E5-1");
    return number;
}

} // namespace

int main(int argc, char **argv) {
    int games = 1000;
    std::string path = "/tmp/archive-bench.db";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--games")
            games = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--db")
            path = argv[i + 1];
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    GameDatabase database;
    int ana = 0;
    int bia = 0;
    if (!database.Open(path) ||
        database.AddUser("ana", "Ana", "-", &ana) != GameDatabase::Outcome::Done ||
        database.AddUser("bia", "Bia", "-", &bia) != GameDatabase::Outcome::Done ||
        !Fill(database, ana, bia, games)) {
        std::fprintf(stderr, "archive-bench: cannot fill %s: %s\n", path.c_str(),
                     database.ErrorText().c_str());
        return 1;
    }
    ArchivePages pages(database, [] { return 1'800'000'000'000LL; });
    const std::string player = "txtcod=" + std::to_string(ana) + "&";
    const long long lastPage = (games + GameArchive::PageSize - 1) / GameArchive::PageSize;
    std::size_t pgnBytes = 0;
    std::printf("archive-bench: %d finished games of one player in %s\n", games, path.c_str());
    std::printf("history, first page (%d games):   %8.2f ms\n", GameArchive::PageSize,
                Median(21, [&] { pages.History(player + "txtpagina=1&"); }));
    std::printf("history, every page (%lld pages): %8.2f ms\n", lastPage, Median(11, [&] {
                    for (long long page = 1; page <= lastPage; ++page)
                        pages.History(player + "txtpagina=" + std::to_string(page) + "&");
                }));
    // The first download writes each movetext and keeps it; the later ones read them.
    std::printf("one game as PGN, first:           %8.2f ms\n",
                Median(1, [&] { pages.GamePgn("txtcod=1&"); }));
    std::printf("every game as one PGN file, first:%8.2f ms",
                Median(1, [&] { pgnBytes = pages.HistoryPgn(player).body.size(); }));
    std::printf(" (%zu bytes)\n", pgnBytes);
    std::printf("every game as one PGN file, later:%8.2f ms\n",
                Median(11, [&] { pages.HistoryPgn(player); }));
    // What the referee adds after a game's end: its movetext written and kept.
    GameArchive archive(database);
    database.WithConnection([](SqliteConnection &connection) {
        return connection.Execute("UPDATE games SET movetext = NULL WHERE number <= 21");
    });
    int ended = 0;
    std::printf("one game's movetext at its end:   %8.2f ms\n",
                Median(21, [&] { archive.KeepMovetext(++ended); }));
    // The same end, with and without the ratings' update, in turns.
    std::vector<double> rated;
    std::vector<double> casual;
    for (int i = 0; i < 200; ++i)
        for (const bool isRated : {true, false}) {
            const int number = GameReadyToEnd(database, ana, bia, isRated);
            const auto start = Clock::now();
            database.SetResult(number, 1, false, GameFinish{GameEnding::Resignation, {}});
            (isRated ? rated : casual).push_back(Milliseconds(Clock::now() - start));
        }
    std::sort(rated.begin(), rated.end());
    std::sort(casual.begin(), casual.end());
    std::printf("result commit, casual game:       %8.3f ms (median of %zu)\n",
                casual[casual.size() / 2], casual.size());
    std::printf("result commit, rated game:        %8.3f ms (median of %zu)\n",
                rated[rated.size() / 2], rated.size());
    return 0;
}
