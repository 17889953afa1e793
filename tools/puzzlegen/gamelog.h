#pragma once

#include "puzzlefinder.h"

#include <istream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The tool's log holds one entry per game done, appended once the game is analysed: a line
// "puzzle N FEN; moves" for each puzzle found, then "game N WHITE BLACK moves end". A game
// counts as done only with its whole "game" line, and its puzzles only with it, so a run cut
// in the middle of an entry leaves that game to be played again.

/// What a log holds: the games done, and the puzzles of each, in the log's order.
struct GameLog {
    std::set<int> games;
    std::vector<std::pair<int, FoundPuzzle>> puzzles;
};

/// Reads a log; lines of no complete entry are left out.
GameLog ReadGameLog(std::istream &in);

/// The lines of one game's entry, each ended.
std::string FormatGameEntry(int number, const std::string &white, const std::string &black,
                            const std::vector<std::string> &moves,
                            const std::vector<FoundPuzzle> &puzzles);
