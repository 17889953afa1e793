// server-bench: many simulated online games against a real xadrez-server.
//
// Each game has two players. Every player polls its relay (/includes/rec.asp) once a second
// on a new connection, as the game window does, and every few seconds, when it is its turn,
// writes its game's next move (/includes/env.asp). The report gives polls per second, the
// 50th and 99th percentile latency of the polls and the server's memory. --saturate instead
// polls as fast as the threads can.
// --idle N holds N connections open that send nothing (from 127.0.0.2 on, as many per
// address as the server keeps, each reopened when the server closes it), as idle or stalled
// clients would, during the run.
// --waiting instead has every player hold a waiting relay read (espera), asking again as
// soon as one returns, while the writes go on as paced; all the reads are held from one
// thread, so the client's own scheduling stays out of the figures. The report gives the
// reads per player and minute and the delivery latency, from the reply to a relay write to
// the opponent's waiting read returning that line whole, and how many took over 100 ms.
//
// usage: server-bench [--games N] [--seconds S] [--write-every MS] [--threads T] [--saturate]
//                     [--idle N] [--waiting]

#include "gamedatabase.h"
#include "idleconnections.h"
#include "outstandingrequests.h"
#include "pages.h"
#include "rawhttp.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "serverprocess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <queue>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int games = 1000;
    int seconds = 20;
    int writeEveryMilliseconds = 4000;
    int threads = 32;
    bool saturate = false;
    int idle = 0;
    bool waiting = false;
};

/// The wait each waiting read asks for: the server's longest.
const std::string WaitSeconds = "25";
/// The longest a held read may take to return a line once it is stored.
constexpr double LateDeliveryMilliseconds = 100;

/// The moves the simulated games play, white first: legal, without a repetition and not
/// ending the game, so the server's board takes every one.
constexpr const char *GameMoves[] = {
    "C2C3", "A7A6", "G2G4", "B8C6", "B2B3", "D7D5", "E2E4", "C8G4", "E4D5", "D8D5",
    "F1D3", "D5B3", "D1G4", "B3A2", "G4G7", "A2B1", "D3A6", "B1B5", "G7F7", "E8F7",
    "A6B5", "A8A1", "B5C6", "A1C1", "E1E2", "C1C3", "C6B7", "C3E3", "E2E3", "E7E5",
    "E3F3", "H7H5", "F3E4", "F8E7", "E4E5", "E7B4", "E5E4", "B4D2", "G1F3", "F7E8"};

/// When each line of a game's relay was answered to its writer, and when its reader got it.
struct RelayTimes {
    std::mutex mutex;
    std::map<long long, Clock::time_point> written;
    /// When the write of each line was sent.
    std::map<long long, Clock::time_point> sent;
    std::map<long long, Clock::time_point> read;
    /// Lines written so far, as the writers count them.
    long long count = 0;
};
/// One simulated player: its relay, how many lines it has read and the moves made in its
/// game (shared with the opponent).
struct Player {
    std::string file;
    int number = 0;
    std::shared_ptr<std::atomic<int>> moves;
    long long linesRead = 0;
    int written = 0;
    /// The game's relay, as both its players see it (shared with the opponent).
    std::shared_ptr<RelayTimes> relay;
};

/// What one thread measured.
struct Measured {
    std::vector<double> pollMilliseconds;
    long long writes = 0;
    long long failures = 0;
};

/// The next thing a player does, in time order.
struct Due {
    Clock::time_point when;
    std::size_t player;
    bool write;
    bool operator>(const Due &other) const { return when > other.when; }
};

bool ReadOptions(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--saturate" || name == "--waiting") {
            (name == "--saturate" ? options.saturate : options.waiting) = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const int value = std::atoi(argv[++i]);
        if (value <= 0)
            return false;
        if (name == "--games")
            options.games = value;
        else if (name == "--seconds")
            options.seconds = value;
        else if (name == "--write-every")
            options.writeEveryMilliseconds = value;
        else if (name == "--threads")
            options.threads = value;
        else if (name == "--idle")
            options.idle = value;
        else
            return false;
    }
    // A waiting run's saturation is its writes made fast (--write-every), not polls.
    return !(options.saturate && options.waiting);
}

/// Two accounts and one started game per simulated game, written before the server starts.
bool PrepareDatabase(const std::string &path, int games) {
    GameDatabase database;
    if (!database.Open(path))
        return false;
    for (int game = 0; game < games; ++game) {
        int white = 0;
        int black = 0;
        int number = 0;
        // The players never log in, so their password hash is a placeholder.
        if (database.AddUser(std::to_string(game) + "w", "Branco " + std::to_string(game), "-",
                             &white) != GameDatabase::Outcome::Done ||
            database.AddUser(std::to_string(game) + "b", "Preto " + std::to_string(game), "-",
                             &black) != GameDatabase::Outcome::Done ||
            database.CreateStartedGame(white, black, &number) != GameDatabase::Outcome::Done)
            return false;
    }
    return true;
}

/// Polls a player's relay once; the latency in milliseconds, or a negative value on failure.
double Poll(const RawHttp &http, Player &player) {
    const auto start = Clock::now();
    const RawReply reply =
        http.Post(ServerPage::RelayRead,
                  RequestBody::RelayRead(RequestBody::RelayFilePath(RelayFolder, player.file),
                                         player.linesRead));
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!reply.ok || reply.status != 200)
        return -1;
    // Counted as the game window counts them.
    player.linesRead += static_cast<long long>(RelayLine::SplitRelayReply(reply.body).size());
    return elapsed;
}

/// What became of a player's turn to write.
enum class Wrote { Taken, Refused, NothingToPlay };

Wrote Write(const RawHttp &http, Player &player) {
    // The player's next move when it is its turn; otherwise it waits, as a player does: the
    // server takes a draw offer only on the sender's turn and once, so a line off turn would
    // only be refused.
    const int made = player.moves->load();
    if (made >= static_cast<int>(std::size(GameMoves)) || made % 2 != player.number)
        return Wrote::NothingToPlay;
    const std::string line =
        RelayLine::Play(player.number, GameMoves[made], ++player.written * 1000);
    const auto sent = Clock::now();
    const RawReply reply = http.Post(
        ServerPage::RelayWrite,
        RequestBody::RelayWrite(RequestBody::RelayFilePath(RelayFolder, player.file), line));
    const bool taken = reply.ok && reply.body == "OK";
    if (taken)
        ++*player.moves;
    if (taken && player.relay) {
        // The line's position: both players write to the relay, so it is counted under
        // the lock; a line's reader may have it before its writer has the reply.
        const auto now = Clock::now();
        std::lock_guard lock(player.relay->mutex);
        player.relay->sent[player.relay->count] = sent;
        player.relay->written[player.relay->count++] = now;
    }
    return taken ? Wrote::Taken : Wrote::Refused;
}

/// A player's next waiting read: its relay from the first line it has not read.
std::string WaitingRead(const RawHttp &http, const Player &player) {
    return http.PostRequest(ServerPage::RelayRead,
                            "arq=" + RequestBody::RelayFilePath(RelayFolder, player.file) +
                                "&indexpos=" + std::to_string(player.linesRead) +
                                "&espera=" + WaitSeconds + "&");
}

/// Notes when a player's waiting read returned the opponent's lines, at `at`.
void TakeWaitingReply(Player &player, const RawReply &reply, Clock::time_point at) {
    if (!reply.ok || reply.status != 200)
        return;
    const std::vector<std::string> lines = RelayLine::SplitRelayReply(reply.body);
    std::lock_guard lock(player.relay->mutex);
    for (const std::string &line : lines) {
        if (RelayLine::WriterOf(line) != player.number)
            player.relay->read.emplace(player.linesRead, at);
        ++player.linesRead;
    }
}

/// The paced run: each thread serves its share of the players on their schedule.
void RunPaced(const Options &options, int port, std::vector<Player> &players, std::size_t thread,
              Measured &measured, Clock::time_point end) {
    const RawHttp http(port);
    std::mt19937 random(static_cast<unsigned>(thread) + 1);
    std::priority_queue<Due, std::vector<Due>, std::greater<>> schedule;
    const auto start = Clock::now();
    for (std::size_t p = thread; p < players.size(); p += options.threads) {
        // Spread the players over the first second and the first write period.
        const auto pollOffset = std::chrono::milliseconds(random() % 1000);
        const auto writeOffset =
            std::chrono::milliseconds(random() % options.writeEveryMilliseconds);
        // The waiting run's reads have threads of their own.
        if (!options.waiting)
            schedule.push(Due{start + pollOffset, p, false});
        schedule.push(Due{start + writeOffset, p, true});
    }
    while (!schedule.empty()) {
        const Due due = schedule.top();
        schedule.pop();
        if (due.when >= end)
            break;
        std::this_thread::sleep_until(due.when);
        Player &player = players[due.player];
        if (due.write) {
            const Wrote wrote = Write(http, player);
            if (wrote != Wrote::NothingToPlay)
                wrote == Wrote::Taken ? ++measured.writes : ++measured.failures;
            schedule.push(Due{due.when + std::chrono::milliseconds(options.writeEveryMilliseconds),
                              due.player, true});
        } else {
            const double latency = Poll(http, player);
            latency < 0 ? ++measured.failures : (measured.pollMilliseconds.push_back(latency), 0);
            schedule.push(Due{due.when + std::chrono::seconds(1), due.player, false});
        }
    }
}

/// The saturation run: each thread polls its players one after the other without pause.
void RunSaturated(const Options &options, int port, std::vector<Player> &players,
                  std::size_t thread, Measured &measured, Clock::time_point end) {
    const RawHttp http(port);
    std::size_t p = thread;
    while (Clock::now() < end) {
        const double latency = Poll(http, players[p]);
        latency < 0 ? ++measured.failures : (measured.pollMilliseconds.push_back(latency), 0);
        p += options.threads;
        if (p >= players.size())
            p = thread;
    }
}

/// The idle connections the server keeps from one address.
const unsigned IdlePerAddress = IdleConnections::UsualPerAddress;

/// A connection from 127.0.0.(2 + index / IdlePerAddress) that sends nothing; -1 when it
/// failed.
int OpenIdleConnection(int port, int index) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr =
        htonl(INADDR_LOOPBACK + 2 + static_cast<unsigned>(index) / IdlePerAddress);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connection >= 0 &&
        (bind(connection, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0 ||
         connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)) {
        close(connection);
        return -1;
    }
    return connection;
}

/// Holds `count` idle connections open until `end`, reopening those the server closes.
void HoldIdleConnections(int port, int count, Clock::time_point end) {
    std::vector<int> connections(static_cast<std::size_t>(count), -1);
    while (Clock::now() < end) {
        for (std::size_t i = 0; i < connections.size(); ++i) {
            char byte = 0;
            pollfd waiting{connections[i], POLLIN, 0};
            const bool closed =
                connections[i] < 0 ||
                (poll(&waiting, 1, 0) > 0 && recv(connections[i], &byte, 1, MSG_DONTWAIT) <= 0);
            if (closed) {
                if (connections[i] >= 0)
                    close(connections[i]);
                connections[i] = OpenIdleConnection(port, static_cast<int>(i));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const int connection : connections)
        if (connection >= 0)
            close(connection);
}

/// A line of /proc/PID/status, such as "VmRSS:   12345 kB".
std::string ProcessStatus(pid_t pid, const std::string &key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return line.substr(line.find_first_not_of(" \t", key.size() + 1));
    return "?";
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: server-bench [--games N] [--seconds S] [--write-every MS]"
                             " [--threads T] [--saturate] [--idle N] [--waiting]\n");
        return 2;
    }
    ServerProcess server;
    if (!PrepareDatabase(server.DatabasePath(), options.games)) {
        std::fprintf(stderr, "server-bench: cannot prepare the database\n");
        return 1;
    }
    // Every simulated player connects from 127.0.0.1, so the limit per address is lifted.
    server.extraArguments = {"--connections-per-address", "0"};
    if (!server.Start()) {
        std::fprintf(stderr, "server-bench: %s\n", server.ErrorText().c_str());
        return 1;
    }
    std::vector<Player> players;
    for (int game = 1; game <= options.games; ++game) {
        const auto moves = std::make_shared<std::atomic<int>>(0);
        const auto relay = std::make_shared<RelayTimes>();
        for (int number = 0; number < 2; ++number)
            players.push_back(
                Player{RelayFileName(std::to_string(game)), number, moves, 0, 0, relay});
    }

    // The waiting reads are all sent before the clock starts, so that every line written is
    // one a held read waits for.
    const RawHttp readerHttp(server.Port());
    OutstandingRequests readers(
        server.Port(), players.size(),
        [&](std::size_t p) { return WaitingRead(readerHttp, players[p]); },
        [&](std::size_t p, const RawReply &reply, Clock::time_point at) {
            TakeWaitingReply(players[p], reply, at);
        });
    std::atomic<bool> stopReaders = false;
    std::promise<void> readersStarted;
    std::thread readerThread;
    if (options.waiting) {
        readerThread = std::thread(
            [&] { readers.Run(stopReaders, [&readersStarted] { readersStarted.set_value(); }); });
        readersStarted.get_future().wait();
    }

    std::vector<Measured> measured(static_cast<std::size_t>(options.threads));
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options.seconds);
    std::vector<std::thread> threads;
    if (options.idle > 0)
        threads.emplace_back(HoldIdleConnections, server.Port(), options.idle, end);
    for (std::size_t t = 0; t < measured.size(); ++t)
        threads.emplace_back([&, t] {
            if (options.saturate)
                RunSaturated(options, server.Port(), players, t, measured[t], end);
            else
                RunPaced(options, server.Port(), players, t, measured[t], end);
        });
    for (auto &thread : threads)
        thread.join();
    // The writers may be done early; the readers read until the end.
    if (options.waiting)
        std::this_thread::sleep_until(end);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (options.waiting) {
        // The lines written last are given a moment to arrive.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        stopReaders = true;
        readerThread.join();
    }
    const std::string rss = ProcessStatus(server.Pid(), "VmRSS");
    const std::string peak = ProcessStatus(server.Pid(), "VmHWM");

    std::vector<double> latencies;
    long long writes = 0;
    long long failures = 0;
    for (const Measured &m : measured) {
        latencies.insert(latencies.end(), m.pollMilliseconds.begin(), m.pollMilliseconds.end());
        writes += m.writes;
        failures += m.failures;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&latencies](double fraction) {
        if (latencies.empty())
            return 0.0;
        return latencies[static_cast<std::size_t>(fraction *
                                                  static_cast<double>(latencies.size() - 1))];
    };
    std::printf("mode            %s\n", options.waiting    ? "waiting reads (one held per player)"
                                        : options.saturate ? "saturation"
                                                           : "paced (1 poll/s per player)");
    std::printf("games           %d (%zu players, %d client threads)\n", options.games,
                players.size(), options.threads);
    std::printf("idle conns      %d\n", options.idle);
    std::printf("duration        %.1f s\n", seconds);
    std::printf("writes          %lld (%.0f per second)\n", writes,
                static_cast<double>(writes) / seconds);
    std::printf("failures        %lld\n", failures);
    // The waiting run's reads are reported below.
    if (!options.waiting) {
        std::printf("polls           %zu (%.0f per second)\n", latencies.size(),
                    static_cast<double>(latencies.size()) / seconds);
        std::printf("poll latency    p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(0.50),
                    percentile(0.99), latencies.empty() ? 0.0 : latencies.back());
    }
    std::printf("server memory   %s now, %s peak\n", rss.c_str(), peak.c_str());
    if (options.waiting) {
        failures += readers.Failures();
        // Each game's relay once: both its players share it.
        std::vector<double> delivery;
        std::vector<double> fromSending;
        long long undelivered = 0;
        for (std::size_t p = 0; p < players.size(); p += 2) {
            RelayTimes &relay = *players[p].relay;
            for (const auto &[line, written] : relay.written) {
                const auto read = relay.read.find(line);
                if (read == relay.read.end()) {
                    ++undelivered;
                    continue;
                }
                // A reader may have the line before its writer has the reply: no delay.
                delivery.push_back(std::max(
                    0.0,
                    std::chrono::duration<double, std::milli>(read->second - written).count()));
                fromSending.push_back(
                    std::chrono::duration<double, std::milli>(read->second - relay.sent.at(line))
                        .count());
            }
        }
        std::sort(delivery.begin(), delivery.end());
        latencies = delivery;
        std::printf("waiting reads   %lld (%.2f per player per minute, all held from one thread)\n",
                    readers.Replies(),
                    static_cast<double>(readers.Replies()) / static_cast<double>(players.size()) /
                        (seconds / 60));
        std::printf("delivered       %zu lines, %lld not read by the end\n", delivery.size(),
                    undelivered);
        const auto late = delivery.end() - std::upper_bound(delivery.begin(), delivery.end(),
                                                            LateDeliveryMilliseconds);
        std::printf("delivery        p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms;"
                    " %td over %.0f ms\n",
                    percentile(0.50), percentile(0.99), percentile(0.999),
                    latencies.empty() ? 0.0 : latencies.back(), late, LateDeliveryMilliseconds);
        std::sort(fromSending.begin(), fromSending.end());
        latencies = fromSending;
        std::printf("from sending    p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms (the"
                    " write's request to the read)\n",
                    percentile(0.50), percentile(0.99), percentile(0.999),
                    latencies.empty() ? 0.0 : latencies.back());
        std::printf("failures        %lld (writes and waiting reads)\n", failures);
    }
    return failures == 0 ? 0 : 1;
}
