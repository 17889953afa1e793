#pragma once

#include "puzzlefinder.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The tool's log holds one entry per game done, appended once the game is analysed: a line
// "puzzle N FEN; moves" for each puzzle found, then "game N WHITE BLACK moves end". A game
// counts as done only with its whole "game" line, and its puzzles only with it, so a run cut
// in the middle of an entry leaves that game to be played again.
//
// A puzzle's re-check, asked again from its own position, is appended later as a line
// "checked N FEN; moves end": the mistake then the forced line found, or the mistake alone
// when no unique win is left. A re-check line cut short lacks its "end" and is no re-check.

/// What a log holds: the games done, the puzzles of each in the log's order, and the
/// re-checks, by PuzzleKey.
struct GameLog {
    std::set<int> games;
    std::vector<std::pair<int, FoundPuzzle>> puzzles;
    std::map<std::string, std::vector<std::string>> checked;
};

/// What tells a puzzle apart: its position and the mistake that starts it.
std::string PuzzleKey(const FoundPuzzle &puzzle);

/// Reads a log; lines of no complete entry are left out.
GameLog ReadGameLog(std::istream &in);

/// The lines of one game's entry, each ended.
std::string FormatGameEntry(int number, const std::string &white, const std::string &black,
                            const std::vector<std::string> &moves,
                            const std::vector<FoundPuzzle> &puzzles);

/// The line of one puzzle's re-check, ended; `moves` starts with the puzzle's mistake.
std::string FormatCheckedLine(int game, const std::string &fen,
                              const std::vector<std::string> &moves);
