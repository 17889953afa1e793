#pragma once

#include <string>

/// Why a game ended in a draw, or None while it has not. The claimed draws (threefold
/// repetition, fifty moves) end the game only when a player asks; the others end it at once.
enum class DrawReason {
    None,
    Stalemate,           ///< the side to move has no legal move and is not in check
    DeadPosition,        ///< no sequence of legal moves can lead to a mate
    ThreefoldRepetition, ///< claimed: the position occurred for the third time
    FivefoldRepetition,  ///< the position occurred for the fifth time
    FiftyMoves,          ///< claimed: fifty moves by each side without a capture or pawn move
    SeventyFiveMoves,    ///< seventy-five moves by each side without a capture or pawn move
};

/// Half-moves without a capture or pawn move after which a draw may be claimed.
inline constexpr int FiftyMoveHalfMoves = 100;
/// Half-moves without a capture or pawn move after which the game is drawn.
inline constexpr int SeventyFiveMoveHalfMoves = 150;
/// Occurrences of one position after which a draw may be claimed.
inline constexpr int ClaimableRepetitions = 3;
/// Occurrences of one position after which the game is drawn.
inline constexpr int AutomaticRepetitions = 5;

/// True when the 64-character placement can never lead to a mate, whatever is played: only
/// kings, kings and one knight or bishop, or kings and bishops that all stand on squares of
/// one colour. Any pawn, rook or queen, two knights, or bishops on both colours can still
/// mate with the other side's help.
bool IsDeadPosition(const std::string &position);

/// True when the side (white when `white`, else black) can never give mate in the
/// 64-character placement, whatever both sides play: a bare king; a lone knight when the
/// other side has nothing but its king and queens, which can always take or block it;
/// bishops all on squares of one colour when the other side has no pawn, no knight and no
/// bishop on the other colour to hem its own king in; and every dead position. A side's time
/// running out against such a side draws the game instead of losing it.
bool CannotMate(const std::string &position, bool white);
