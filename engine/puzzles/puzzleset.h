#pragma once

#include "puzzle.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The puzzle file holds one puzzle a line, four fields separated by ';':
//
//   FEN;moves;themes;difficulty
//   6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1;a7a6 d1d8;mateIn1,backRank;600
//
// - FEN: the position before the opponent's last move;
// - moves: coordinate moves separated by blanks, the opponent's last move first, then the
//   solver's moves and the replies in turn, ending with the solver's (an even count, 2 to
//   PuzzleSet::MaxMoves);
// - themes: theme words from PuzzleThemeNames separated by commas, possibly none;
// - difficulty: a rating estimate, MinDifficulty to MaxDifficulty.
//
// Blank lines and lines starting with '#' are comments. Each puzzle's moves must be legal
// with our rules; a bad line is refused with its reason and the others are still read.

/// The theme words a puzzle may carry, in the order a puzzle lists them.
const std::vector<std::string> &PuzzleThemeNames();

/// Reads one puzzle line. Returns nothing, with *error saying in Portuguese what is wrong,
/// for a line that breaks the format or whose moves are not legal.
std::optional<Puzzle> ParsePuzzleLine(std::string_view line, std::string *error);

/// Writes a puzzle as one line of the file, without the line's end.
std::string FormatPuzzleLine(const Puzzle &puzzle);

/// The puzzles of a puzzle file, and the reasons for the lines it refused.
class PuzzleSet {
public:
    /// The longest line read, in characters; longer lines are refused.
    static constexpr std::size_t MaxLineLength = 1000;
    /// The most moves a puzzle's line holds.
    static constexpr std::size_t MaxMoves = 24;
    static constexpr int MinDifficulty = 400;
    static constexpr int MaxDifficulty = 3000;

    /// Reads the text of a puzzle file; refused lines go to Errors().
    static PuzzleSet FromText(std::string_view text);
    /// Reads a puzzle file; a file that cannot be read leaves the set empty with one error.
    static PuzzleSet FromFile(const QString &path);

    const std::vector<Puzzle> &Puzzles() const { return m_puzzles; }
    /// One Portuguese text per refused line, naming the line ("linha 12: ...").
    const std::vector<std::string> &Errors() const { return m_errors; }

private:
    std::vector<Puzzle> m_puzzles;
    std::vector<std::string> m_errors;
};
