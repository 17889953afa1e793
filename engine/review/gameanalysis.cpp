#include "gameanalysis.h"

#include "drawrules.h"
#include "gamereview.h"
#include "ownengineanswer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace std::chrono_literals;

std::chrono::milliseconds PerPositionBudget(std::chrono::milliseconds total,
                                            std::size_t positions) {
    const auto share = total / static_cast<long long>(std::max<std::size_t>(positions, 1));
    return std::clamp<std::chrono::milliseconds>(share, 10ms, 1000ms);
}

namespace {

/// How many times the position has occurred in the game: it and the earlier ones alike.
int Occurrences(const BoardState &state, const std::vector<BoardState> &earlier) {
    const std::uint64_t key = EngineSearch::PositionKey(state);
    return 1 + static_cast<int>(std::count_if(earlier.begin(), earlier.end(), [key](const auto &e) {
               return EngineSearch::PositionKey(e) == key;
           }));
}

/// The judgement of a position that needs no engine, `earlier` being the game's positions
/// before it: the game is over there.
std::optional<EngineAnswer> EndOfGame(const BoardState &state,
                                      const std::vector<BoardState> &earlier) {
    TChessBrd board(TChessBrd::Engine::Without);
    board.SetState(state);
    board.ClearHistory();
    EngineAnswer answer;
    if (!board.SideToMoveHasMove()) {
        const bool inCheck = state.whiteToMove ? board.WhiteInCheckAfter(None, None)
                                               : board.BlackInCheckAfter(None, None);
        if (inCheck)
            answer.mateIn = 0;
        else
            answer.centipawns = 0;
        return answer;
    }
    // Drawn by the rules whatever is played next: no mate can come, the position is there
    // for the fifth time, or seventy-five moves went by without a capture or pawn move.
    if (board.NoMatingMaterial() || state.halfMoveClock >= SeventyFiveMoveHalfMoves ||
        Occurrences(state, earlier) >= AutomaticRepetitions) {
        answer.centipawns = 0;
        return answer;
    }
    return std::nullopt;
}

/// The positions of the game before positions[index] since its last capture or pawn move,
/// oldest first, as far back as the game given goes.
std::vector<BoardState> EarlierInGame(const std::vector<BoardState> &positions, std::size_t index) {
    const auto back = std::min<std::size_t>(
        index, static_cast<std::size_t>(std::max(positions[index].halfMoveClock, 0)));
    return {positions.begin() + static_cast<std::ptrdiff_t>(index - back),
            positions.begin() + static_cast<std::ptrdiff_t>(index)};
}

bool FirstMoveLegal(const BoardState &state, const EngineAnswer &answer) {
    return !LegalLine(state, answer.move, 1).empty();
}

} // namespace

std::vector<EngineAnswer> AnalyseGame(const std::vector<BoardState> &positions,
                                      ExternalEngine *outside, EngineSearch &own,
                                      std::chrono::milliseconds perPosition,
                                      const std::atomic<bool> &stop,
                                      const AnalysisReports &reports) {
    std::vector<EngineAnswer> judged;
    for (std::size_t index = 0; index < positions.size(); ++index) {
        if (stop.load())
            break;
        const BoardState &state = positions[index];
        // A move back into one of these is a repetition: a draw the engines avoid when ahead
        // and seek when behind, as they would in the game.
        const std::vector<BoardState> earlier = EarlierInGame(positions, index);
        std::optional<EngineAnswer> answer = EndOfGame(state, earlier);
        if (!answer && outside) {
            answer = outside->BestMove(state, earlier, perPosition, stop);
            if (stop.load())
                break;
            if (!answer || !FirstMoveLegal(state, *answer)) {
                const std::string why =
                    answer ? "o motor externo respondeu uma jogada ilegal" : outside->FailureText();
                answer.reset();
                outside = nullptr;
                if (reports.outsideFailed)
                    reports.outsideFailed(why);
            }
        }
        if (!answer)
            answer = OwnEngineAnswer(own, state, earlier, perPosition);
        if (stop.load())
            break;
        judged.push_back(*answer);
        if (reports.progress)
            reports.progress(static_cast<int>(judged.size()));
    }
    return judged;
}
