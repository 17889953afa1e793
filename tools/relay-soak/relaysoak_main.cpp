// Plays many short online games between two relay outboxes through a rough simulated relay
// server and network, and reports how fast they go and the first schedule that breaks.
//
//   relay-soak [--games N] [--first SEED]   play N games from seed SEED on (100000 from 1)
//   relay-soak --replay SEED                play one game and say what it broke, if anything
#include "relaysoak.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char **argv) {
    long long games = 100000;
    std::uint64_t first = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--games") == 0) {
            games = std::atoll(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--first") == 0) {
            first = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            const std::uint64_t seed = std::strtoull(argv[i + 1], nullptr, 10);
            const RelaySoak::GameResult result = RelaySoak::PlayGame(seed);
            std::printf("seed %llu: %d lines, %d requests: %s\n",
                        static_cast<unsigned long long>(seed), result.lines, result.requests,
                        result.failure.isEmpty() ? "every invariant held"
                                                 : qPrintable(result.failure));
            return result.failure.isEmpty() ? 0 : 1;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const RelaySoak::RunResult run = RelaySoak::PlayGames(first, static_cast<int>(games));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // On a shared machine the processor time says more than the wall clock.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%d games (seeds %llu to %llu), %lld lines, %lld requests in %.2f s "
                "(%.2f s of processor time): %.0f games/s, %.0f requests/s of processor time\n",
                run.games, static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + run.games - 1), run.lines, run.requests,
                seconds, cpuSeconds, run.games / cpuSeconds, run.requests / cpuSeconds);
    std::printf("%lld waiting reads held, %lld cut by the player's own line\n", run.heldReads,
                run.cutReads);
    if (!run.failure.isEmpty()) {
        std::printf("FAILED at seed %llu (replay with --replay %llu): %s\n",
                    static_cast<unsigned long long>(run.failingSeed),
                    static_cast<unsigned long long>(run.failingSeed), qPrintable(run.failure));
        return 1;
    }
    std::printf("every invariant held\n");
    return 0;
}
