// perft [--divide | --engine] "<FEN>" <depth>: counts the leaves of the legal-move tree,
// with the rules board or (--engine) with the search engine's own move generator.
#include "engineperft.h"
#include "fen.h"
#include "perftcount.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: perft [--divide | --engine] \"<FEN>\" <depth>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    int arg = 1;
    const std::string option = argc > 1 ? argv[1] : "";
    const bool divide = option == "--divide";
    const bool engine = option == "--engine";
    if (divide || engine)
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
    if (engine) {
        // The engine copies the position the FEN set on the board.
        const auto search = std::make_unique<EngineSearch>(); // large tables: off the stack
        search->LoadPosition(board.State());
        total = EnginePerft(*search, static_cast<int>(depth));
    } else if (divide) {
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
    std::fflush(stdout);
    std::fprintf(stderr, "%.3f s, %.0f leaves per second\n", seconds,
                 seconds > 0 ? total / seconds : 0.0);
    return 0;
}
