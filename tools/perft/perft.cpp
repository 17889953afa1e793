// perft [--divide] "<FEN>" <depth>: counts the leaves of the legal-move tree.
#include "fen.h"
#include "perftcount.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: perft [--divide] \"<FEN>\" <depth>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    int arg = 1;
    const bool divide = argc > 1 && std::string(argv[1]) == "--divide";
    if (divide)
        ++arg;
    if (argc - arg != 2)
        return Usage();
    char *end = nullptr;
    const long depth = std::strtol(argv[arg + 1], &end, 10);
    if (*end != '\0' || depth < 1 || depth > 10)
        return Usage();

    TChessBrd board;
    std::string error;
    if (!LoadFen(board, argv[arg], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t total = 0;
    if (divide) {
        for (const auto &[move, count] : PerftDivide(board, static_cast<int>(depth))) {
            std::printf("%s: %llu\n", move.c_str(), static_cast<unsigned long long>(count));
            total += count;
        }
    } else {
        total = PerftCount(board, static_cast<int>(depth));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    std::fprintf(stderr, "%.3f s, %.0f leaves per second\n", seconds,
                 seconds > 0 ? total / seconds : 0.0);
    return 0;
}
