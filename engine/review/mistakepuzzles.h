#pragma once

#include "gamereview.h"
#include "puzzle.h"

#include <vector>

/// One of the player's big mistakes made into a puzzle to try again ("Aprender com os erros").
struct MistakePuzzle {
    /// The number of the move the mistake was made at.
    int moveNumber = 1;
    Puzzle puzzle;
};

/// Whether a mistake is worth trying again as a puzzle: a mate missed or allowed, or at
/// least ReviewRules::BigMistakeCentipawns lost.
bool IsBigMistake(const Mistake &mistake);

/// The player's big mistakes in `game` as puzzles, in the order played. Each starts before
/// the opponent's move that led to the mistake's position, so that the puzzle tells that move
/// and then leaves the player to move where the mistake was made. The solution is the
/// engine's better move; only a mate the player missed, whose better line mates by force,
/// keeps the whole line. A mistake on the game's first move, with no move of the opponent
/// before it, gives no puzzle.
std::vector<MistakePuzzle> MistakePuzzles(const ReviewedGame &game,
                                          const std::vector<Mistake> &mistakes);
