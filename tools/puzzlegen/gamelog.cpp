#include "gamelog.h"

#include <map>
#include <sstream>

namespace {

/// The word that closes a game's line: a line cut short lacks it.
const char *const EndWord = "end";

} // namespace

GameLog ReadGameLog(std::istream &in) {
    GameLog log;
    std::map<int, std::vector<FoundPuzzle>> pending;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        int game = -1;
        words >> kind >> game;
        if (!words || game < 0)
            continue;
        if (kind == "game") {
            std::string last;
            for (std::string word; words >> word;)
                last = word;
            if (last != EndWord)
                continue;
            log.games.insert(game);
            for (FoundPuzzle &puzzle : pending[game])
                log.puzzles.emplace_back(game, std::move(puzzle));
            pending.erase(game);
        } else if (kind == "puzzle") {
            std::string rest;
            std::getline(words, rest);
            const std::size_t separator = rest.find(';');
            const std::size_t start = rest.find_first_not_of(' ');
            if (separator == std::string::npos || start >= separator)
                continue;
            FoundPuzzle puzzle;
            puzzle.fen = rest.substr(start, separator - start);
            std::istringstream moves(rest.substr(separator + 1));
            for (std::string move; moves >> move;)
                puzzle.moves.push_back(move);
            pending[game].push_back(std::move(puzzle));
        }
    }
    return log;
}

std::string FormatGameEntry(int number, const std::string &white, const std::string &black,
                            const std::vector<std::string> &moves,
                            const std::vector<FoundPuzzle> &puzzles) {
    std::string entry;
    for (const FoundPuzzle &puzzle : puzzles) {
        entry += "puzzle " + std::to_string(number) + " " + puzzle.fen + ";";
        for (const std::string &move : puzzle.moves)
            entry += " " + move;
        entry += "\n";
    }
    entry += "game " + std::to_string(number) + " " + white + " " + black;
    for (const std::string &move : moves)
        entry += " " + move;
    return entry + " " + EndWord + "\n";
}
