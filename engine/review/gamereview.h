#pragma once

#include "externalengine.h"
#include "pgngame.h"

#include <optional>
#include <string>
#include <vector>

/// One move of a game under review and the state it was played from.
struct ReviewedMove {
    BoardState before;
    BoardMove move;
};

/// A game under review: its moves and the position they lead to.
struct ReviewedGame {
    std::vector<ReviewedMove> moves;
    BoardState final;

    /// The positions to judge: the one before each move, then the final one.
    std::vector<BoardState> Positions() const;
};

/// The game replayed from its start; it ends at the first move the board refuses.
ReviewedGame ReplayForReview(const PgnGame &game);

/// What kind of mistake a move was.
enum class MistakeKind {
    LostValue,   ///< it gave away material or position, measured in pawns
    MissedMate,  ///< the player had a forced mate and the move let it go
    AllowedMate, ///< after the move the opponent has a forced mate it did not have before
};

/// One of the player's mistakes: where it was made, the move, the better line the engine saw
/// and what the move cost.
struct Mistake {
    int moveNumber = 1;
    /// The move's index in the game's moves.
    std::size_t ply = 0;
    BoardState before;
    BoardMove played;
    /// The better move first, then the line the engine expected; legal from `before`.
    std::vector<BoardMove> betterLine;
    MistakeKind kind = MistakeKind::LostValue;
    /// What the move lost, in hundredths of a pawn (LostValue).
    int lossCentipawns = 0;
    /// The moves to the mate missed or allowed (the mate kinds).
    int mateMoves = 0;
};

/// Rules of what counts as a mistake.
namespace ReviewRules {
/// The least a move must lose to count: a pawn.
inline constexpr int MistakeCentipawns = 100;
/// Scores are capped at ten pawns either way: past that a game is decided, and a bigger
/// number says nothing more to the player.
inline constexpr int ScoreCap = 1000;
/// The value of a mate for the side to move; a mate n moves away counts n less.
inline constexpr int MateValue = 100000;
/// The least a move must lose to count as a big mistake, one worth trying again as a
/// puzzle: three pawns, a piece. A mate missed or allowed is always big.
inline constexpr int BigMistakeCentipawns = 300;
/// The better line is cut to this many half-moves.
inline constexpr int LinePlies = 6;
} // namespace ReviewRules

/// What a judged position is worth to its side to move, in hundredths of a pawn, a mate as
/// ReviewRules::MateValue less the moves to it (negative when it is mated); nothing when the
/// answer has neither a score nor a mate.
std::optional<int> ValueOf(const EngineAnswer &answer);

/// The moves of a line in coordinate form ("e2e4 e7e5") that are legal one after another
/// from the state, at most `limit` of them.
std::vector<BoardMove> LegalLine(const BoardState &state, const std::string &line, int limit);

/// The player's mistakes in the game, in the order played. `judged` holds the answer for
/// each of game.Positions() (same order and count); a move whose positions were not judged,
/// or which is the move the engine chose, is never a mistake.
std::vector<Mistake> FindMistakes(const ReviewedGame &game, const std::vector<EngineAnswer> &judged,
                                  bool playerWhite);
