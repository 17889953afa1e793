#include "engineperft.h"

std::uint64_t EnginePerft(EngineSearch &engine, int depth) {
    if (depth <= 0)
        return 1;
    engine.GenerateMoves();
    std::uint64_t count = 0;
    // The moves of this ply stay put while deeper plies push above them.
    const int first = engine.FirstMove(), last = engine.LastMove();
    for (int i = first; i < last; ++i) {
        if (!engine.MakeEngineMove(engine.StackMove(i)))
            continue;
        count += depth == 1 ? 1 : EnginePerft(engine, depth - 1);
        engine.TakeBack();
    }
    return count;
}
