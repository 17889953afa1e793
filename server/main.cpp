// xadrez-server: the game web server the game centre and the game window talk to.

#include "clientaddress.h"
#include "clock.h"
#include "gamedatabase.h"
#include "httpfrontend.h"
#include "idlegamesweep.h"
#include "loginthrottle.h"
#include "monitorpages.h"
#include "passwordhasher.h"
#include "presenceregister.h"
#include "seatpresence.h"
#include "serverlog.h"
#include "serveroptions.h"
#include "serverwatchdog.h"
#include "staticfiles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/resource.h>
#include <thread>

namespace {

/// The name under which the database keeps the clock speed its games were played at.
constexpr std::string_view ClockSpeedName = "clock_speed";

/// Each connection is a file; the usual soft limit of 1024 would cap the connections far
/// below what the front end is built to hold. A host whose hard limit is lower hears of it
/// at start, not from connections refused on a busy evening.
void RaiseOpenFileLimit(unsigned connections) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    // The database, the log and the listening socket take a few files more.
    const rlim_t needed = connections + 64;
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < needed)
        std::cerr << "xadrez-server: the open-file limit is " << files.rlim_cur << ", below the "
                  << needed << " the connections need; raise it (LimitNOFILE in the service)\n";
}

/// The server's many threads (the library's event threads, the page and hashing workers)
/// would each get a heap arena of their own, and each arena keeps the pages a burst of
/// requests dirtied: with 10,000 players holding reads the server took up to 173 MB with
/// the default arenas, and up to 150 MB with two.
void ShareHeapArenas() {
    mallopt(M_ARENA_MAX, 2);
}

} // namespace

int main(int argc, char **argv) {
    // Before any thread starts, so that every thread shares the two arenas.
    ShareHeapArenas();
    const ServerOptions options =
        ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "xadrez-server: " << options.error << "\n" << ServerUsage();
        return 2;
    }

    // SIGINT and SIGTERM are taken by a thread of their own, so the server stops cleanly
    // and no handler runs inside a worker.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A write past a file-size limit set by the host fails like a full disk, which the
    // database answers as a failed change, instead of ending the server.
    std::signal(SIGXFSZ, SIG_IGN);

    GameDatabase database;
    if (!database.Open(options.databasePath)) {
        std::cerr << "xadrez-server: cannot open the database " << options.databasePath << ": "
                  << database.ErrorText() << "\n";
        return 1;
    }
    const PasswordHasher hasher;
    if (!hasher.Ready()) {
        std::cerr << "xadrez-server: libsodium could not start\n";
        return 1;
    }
    const SteadyClock clock;
    ServerLog::Start(std::cerr, clock);
    LoginThrottle throttle(clock);
    PresenceRegister presence(clock);
    // Sessions are kept in the database, so that a restart or a crash ends no one's game; the
    // trusting protocol keeps none.
    SessionStore sessionStore(database);
    SessionTable sessions(clock, options.sessions ? &sessionStore : nullptr);
    SessionGuard guard(sessions, database);
    RegistrationLimit registrations(clock);
    ServerMetrics metrics;
    AccountPages accounts(database, hasher, throttle, options.sessions ? &sessions : nullptr,
                          &registrations, &metrics);
    // Only the games' clocks run faster for a test; sessions and login waits keep real time.
    // Games stored at one speed would be judged wrongly at another.
    const auto storedSpeed = database.ServerValue(ClockSpeedName);
    const auto games = database.GameCount();
    if (storedSpeed && *storedSpeed != options.clockSpeed && games.value_or(1) > 0) {
        std::cerr << "xadrez-server: the database's games were played with --clock-speed "
                  << *storedSpeed << ", not " << options.clockSpeed << "\n";
        return 1;
    }
    if (storedSpeed != options.clockSpeed &&
        database.SetServerValue(ClockSpeedName, options.clockSpeed) !=
            GameDatabase::Outcome::Done) {
        std::cerr << "xadrez-server: cannot write to the database\n";
        return 1;
    }
    const FastClock gameClock(clock, options.clockSpeed);
    GameReferee referee(database, gameClock, options.firstMoveSeconds * 1000LL);
    FrontEndLimits limits;
    limits.requestTime = std::chrono::seconds(options.requestSeconds);
    limits.connectionsPerAddress = static_cast<unsigned>(options.connectionsPerAddress);
    limits.behindProxy = options.behindProxy;
    limits.connections = static_cast<unsigned>(options.connections);
    // Held reads wait in the games' time, as their clocks run (a test's clock speed
    // shortens them too).
    WaitingReads waiting(gameClock,
                         {WaitingReads::Limits().perSession,
                          static_cast<std::size_t>(options.connectionsPerAddress) / 4,
                          limits.WaitingReads()},
                         [&referee](int game) { return referee.ClockEndDue(game); });
    referee.NotifyTo(&waiting);
    // The time of day as the games' clocks run: a test's clock speed ages ratings too.
    const auto wallMs = [&gameClock] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   gameClock.WallNow().time_since_epoch())
            .count();
    };
    PresencePages presencePages(database, presence, &waiting, wallMs);
    IdleGameSweep sweep(database, gameClock);
    sweep.Run(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(IdleGameSweep::Period) /
        options.clockSpeed);
    RelayAllowance allowance(gameClock);
    const long long startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  gameClock.WallNow().time_since_epoch())
                                  .count();
    if (const auto written = database.RelayBytesSince(
            startMs - std::chrono::milliseconds(RelayAllowance::Day).count()))
        allowance.Seed(*written);
    // In the games' time too, so that a test's clock speed shortens the wait for a player
    // who left.
    SeatPresence seats(gameClock);
    RelayPages relay(database, referee, &allowance, &seats);
    GamePages game(database, referee, &seats);
    InfoPages info(options.newsPath);
    const std::string pageFolder =
        options.pagePath.empty() ? StaticFiles::DefaultFolder() : options.pagePath;
    const StaticFiles page = pageFolder.empty() ? StaticFiles() : StaticFiles(pageFolder);
    if (page.Empty())
        std::cerr << "xadrez-server: no browser page at /jogar/: "
                  << (pageFolder.empty() ? "no page folder found" : page.ErrorText()) << "\n";
    // The monitors are named as the front end counts clients (an IPv6 address by its /64).
    std::set<std::string> monitors;
    for (const std::string &address : options.monitorAddresses)
        monitors.insert(*ClientAddressText(address));
    MonitorPages monitor(database, presence, metrics, options.databasePath, std::move(monitors),
                         &waiting);
    RaiseOpenFileLimit(limits.connections);
    ArchivePages archive(database, wallMs);
    const std::string puzzleFile =
        options.puzzlesPath.empty() ? PuzzleBook::DefaultPath() : options.puzzlesPath;
    const PuzzleBook puzzleBook =
        puzzleFile.empty() ? PuzzleBook() : PuzzleBook::FromFile(puzzleFile);
    // Without puzzles the page still answers, refusing every outcome as of an unknown puzzle.
    if (puzzleBook.Size() == 0)
        std::cerr << "xadrez-server: no puzzles to rate: "
                  << (puzzleFile.empty() ? "no puzzle file found" : puzzleBook.ErrorText()) << "\n";
    else if (puzzleBook.Refused() > 0)
        std::cerr << "xadrez-server: " << puzzleFile << ": " << puzzleBook.Refused()
                  << " puzzle lines refused\n";
    PuzzleAllowance puzzleAllowance(clock);
    PuzzlePages puzzles(database, puzzleBook, puzzleAllowance, wallMs);
    LiveGamesPage liveGames(database, wallMs, &clock);
    ChallengeBoard challengeBoard(database, presence, clock, &waiting);
    presencePages.SetChallenges(&challengeBoard);
    ChallengePages challenges(challengeBoard);
    RematchPage rematch(database, gameClock);
    SpectatorSeats spectatorSeats(gameClock);
    SpectatorPages spectators(database, referee, spectatorSeats);
    HttpFrontEnd frontEnd(ServerPages{accounts, presencePages, relay, game, info, page,
                                      options.sessions ? &guard : nullptr, &monitor, &liveGames,
                                      &waiting, &archive, &challenges, &rematch, &spectators,
                                      &puzzles},
                          limits, &metrics);
    if (!frontEnd.Bind(options.host, options.port)) {
        std::cerr << "xadrez-server: cannot listen on " << options.host << ":" << options.port
                  << "\n";
        return 1;
    }
    referee.StartServing();
    std::cout << "xadrez-server: listening on http://" << options.host << ":" << frontEnd.Port()
              << std::endl;
    ServerLog::Event("started, listening on " + options.host + ":" +
                     std::to_string(frontEnd.Port()));
    // Under systemd: ready once the server answers, and restarted by it when it hangs. The
    // health page is fetched over the server's own port: the front end, its workers and the
    // database all have to answer for it.
    const SystemdNotifier notifier;
    const int port = frontEnd.Port();
    ServerWatchdog watchdog(notifier, [port] {
        return PageAnswers(port, MonitorPages::HealthPath, std::chrono::seconds(10));
    });

    // A stop asked for while serving is still starting would be lost, so the stopper asks
    // again until serving has ended.
    std::atomic<bool> finished = false;
    std::thread stopper([&frontEnd, &finished, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        while (!finished) {
            frontEnd.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The last serving time tells a restart how long the server was away: that time is
    // charged to no player's clock.
    std::mutex heartbeatMutex;
    std::condition_variable heartbeatWake;
    bool heartbeatEnd = false;
    std::thread heartbeat([&] {
        std::unique_lock lock(heartbeatMutex);
        do
            referee.Heartbeat();
        while (
            !heartbeatWake.wait_for(lock, std::chrono::seconds(1), [&] { return heartbeatEnd; }));
    });
    const bool served = frontEnd.Run();
    finished = true;
    {
        std::lock_guard lock(heartbeatMutex);
        heartbeatEnd = true;
    }
    heartbeatWake.notify_one();
    heartbeat.join();
    if (!served) {
        std::cerr << "xadrez-server: the HTTP front end could not start\n";
        // Serving ended without a signal: wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    ServerLog::Event(served ? "stopped" : "stopped: the HTTP front end could not start");
    ServerLog::Finish();
    return served ? 0 : 1;
}
