// engine-bench [depth]: searches a fixed set of positions to a depth (default 6, at most 8)
// and prints, for each, the nodes, the time, the speed and the best line; then the totals and
// a signature (the total node count), which must be the same on every run and every machine.
#include "enginesearch.h"
#include "fen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

struct BenchPosition {
    const char *name;
    const char *fen;
};

constexpr BenchPosition Positions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middlegame", "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"},
    {"pawn ending", "8/pp3k2/2p5/3p1pp1/3P4/2P1PKP1/PP5P/8 w - - 0 1"},
};

int Usage() {
    std::fprintf(stderr, "usage: engine-bench [depth 1..8]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    long depth = 6;
    if (argc > 2)
        return Usage();
    if (argc == 2) {
        char *end = nullptr;
        depth = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || depth < 1 || depth > 8)
            return Usage();
    }

    // Wall time, and processor time, which is what the speed is worked out from: the machine
    // may be shared, and the search runs on this one thread.
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0, totalCpuSeconds = 0;
    std::printf("%-12s %12s %9s %9s %12s  %-6s %s\n", "position", "nodes", "ms", "cpu ms",
                "nodes/s", "move", "line");
    for (const BenchPosition &position : Positions) {
        std::string error;
        const auto state = ParseFen(position.fen, &error);
        if (!state) {
            std::fprintf(stderr, "%s: %s\n", position.name, error.c_str());
            return 1;
        }
        // A fresh engine for each position, so that each figure stands on its own.
        const auto search = std::make_unique<EngineSearch>();
        search->LoadPosition(*state);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        search->Think(static_cast<int>(depth));
        const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string line = search->PrincipalLine();
        const std::string move = line.substr(0, line.find(' '));
        std::printf("%-12s %12llu %9.0f %9.0f %12.0f  %-6s %s\n", position.name,
                    static_cast<unsigned long long>(search->Nodes()), seconds * 1000,
                    cpuSeconds * 1000, cpuSeconds > 0 ? search->Nodes() / cpuSeconds : 0.0,
                    move.c_str(), line.c_str());
        totalNodes += search->Nodes();
        totalSeconds += seconds;
        totalCpuSeconds += cpuSeconds;
    }
    std::printf("%-12s %12llu %9.0f %9.0f %12.0f\n", "total",
                static_cast<unsigned long long>(totalNodes), totalSeconds * 1000,
                totalCpuSeconds * 1000, totalCpuSeconds > 0 ? totalNodes / totalCpuSeconds : 0.0);
    std::printf("signature %llu (depth %ld)\n", static_cast<unsigned long long>(totalNodes), depth);
    return 0;
}
