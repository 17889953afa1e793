#pragma once

#include "puzzleline.h"

#include <string>
#include <vector>

/// The themes of a puzzle's line (the opponent's last move first, then the solution), in
/// the order of PuzzleThemeNames:
/// - mateIn1, mateIn2, mateIn3: the line mates on the solver's 1st, 2nd or 3rd move; mate:
///   later;
/// - backRank: it mates a king on its first rank, walled in by its own pieces, with a rook
///   or queen along that rank;
/// - fork, pin, skewer, discoveredAttack: what a solver's move other than a mating one does;
/// - fork: a solver's move leaves the moved piece attacking two enemy pieces each worth
///   more than it, or the king, or left undefended;
/// - pin: a solver's rook, bishop or queen comes to hold an enemy piece worth more than a
///   pawn in front of a more valuable one (or the king);
/// - skewer: the same with the more valuable piece (or the king) in front;
/// - discoveredAttack: a solver's move opens the line of another solver piece onto the
///   enemy king or a piece worth more than a pawn;
/// - hangingPiece: the first solver move takes an undefended piece worth more than a pawn;
/// - promotion: a solver's move promotes;
/// - defence: the first solver move takes nothing and gives no check, but saves a solver
///   piece (or the king) that was threatened.
std::vector<std::string> PuzzleThemes(const PuzzleLine &line);

/// An estimate of the rating of a player who solves the puzzle half the time: longer lines,
/// quiet first moves and sacrifices are harder, within the puzzle file's limits.
int PuzzleDifficulty(const PuzzleLine &line, const std::vector<std::string> &themes);

/// White's material minus Black's, in pawns (knight and bishop 3, rook 5, queen 9).
int MaterialBalance(const BoardState &state);
