#pragma once

#include "chessbrd.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

/// What an engine answered for a position: its move and, when it said so, its score and
/// line.
struct EngineAnswer {
    std::string move;              ///< coordinate form, "e2e4", "e7e8q"
    std::optional<int> centipawns; ///< from the side to move's point of view
    std::optional<int> mateIn;     ///< moves to mate, negative when it is mated
    std::string line;              ///< the best line, coordinate moves separated by blanks
};

/// A chess engine other than our own, asked for one move at a time. The game treats every
/// failure alike: it plays on with its own engine.
class ExternalEngine {
public:
    virtual ~ExternalEngine() = default;
    /// The engine's move in the position within the budget, or nothing when the engine is
    /// missing, died, took too long or answered something that is no move. `earlier` holds
    /// the game's positions before this one since its last capture or pawn move (oldest
    /// first; may be empty), for the repetitions. Returns at once with nothing once *stop
    /// becomes true. Called from one thread at a time.
    virtual std::optional<EngineAnswer> BestMove(const BoardState &position,
                                                 const std::vector<BoardState> &earlier,
                                                 std::chrono::milliseconds budget,
                                                 const std::atomic<bool> &stop) = 0;
    /// Why the last BestMove gave nothing, in Portuguese for the player.
    virtual std::string FailureText() const = 0;
};
