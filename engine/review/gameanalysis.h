#pragma once

#include "enginesearch.h"
#include "externalengine.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

/// How long each position of a game may be judged so that the whole game fits in `total`:
/// an equal share, but no more than one second (and never below a hundredth of a second).
std::chrono::milliseconds PerPositionBudget(std::chrono::milliseconds total, std::size_t positions);

/// What analysing a game reports while it runs.
struct AnalysisReports {
    /// After each position: how many have been judged.
    std::function<void(int judged)> progress;
    /// Once, when the outside engine fails: why, in Portuguese. The rest is judged by `own`.
    std::function<void(const std::string &why)> outsideFailed;
};

/// Judges every position of a game (`positions`, in the order played), one after another,
/// within `perPosition` each: with the outside engine while it answers (it may be nullptr),
/// else with our own search. Each engine is also given the game's positions before the one
/// judged since its last capture or pawn move, so that it sees a move back into one of them
/// as the repetition it is (the fifty-move count comes with the position itself).
/// A position where the game is over is judged without asking: mated (a mate count of 0)
/// when the side to move is in check and has no legal move, else a draw (stalemate, no
/// mating material, the position's fifth occurrence, seventy-five moves without a capture
/// or pawn move). An outside answer whose move is not legal counts as the engine's failure.
/// Returns early, with fewer answers than positions, once `stop` is set (the caller also
/// asks `own` to stop, to cut its search short).
std::vector<EngineAnswer> AnalyseGame(const std::vector<BoardState> &positions,
                                      ExternalEngine *outside, EngineSearch &own,
                                      std::chrono::milliseconds perPosition,
                                      const std::atomic<bool> &stop,
                                      const AnalysisReports &reports = {});
