#include "ownengineanswer.h"

#include <cstdlib>

namespace {

/// Scores this close to a mate score are mates, counted in plies from the root.
constexpr int MateZone = 1000;

} // namespace

EngineAnswer OwnEngineAnswer(EngineSearch &search, const BoardState &state,
                             const std::vector<BoardState> &earlier,
                             std::chrono::milliseconds budget) {
    search.LoadPosition(state);
    search.SetEarlierPositions(earlier);
    search.Think(8, budget);
    EngineAnswer answer;
    answer.line = search.PrincipalLine();
    answer.move = answer.line.substr(0, answer.line.find(' '));
    const int score = search.Score();
    const int plies = EngineSearch::MateScore - std::abs(score);
    if (plies < MateZone) {
        // Mating on an odd ply is the side to move's mate; a mate against it comes on an even
        // one. UCI counts both in moves, negative when the side to move is mated.
        answer.mateIn = score > 0 ? (plies + 1) / 2 : -(plies / 2);
    } else {
        answer.centipawns = score;
    }
    return answer;
}
