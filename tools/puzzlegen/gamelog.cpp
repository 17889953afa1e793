/*
 * Reads and writes a line-based log of generated games and puzzles. Puzzle lines wait under their
 * game number until that game's line ends with "end", so the puzzles of a game cut short are
 * dropped. Checked lines map a puzzle key to its checked moves. The two format functions write
 * lines in the shape ReadGameLog reads.
 */
#include "gamelog.h"

#include <map>
#include <sstream>

namespace {

/// The word that closes a game's line: a line cut short lacks it.
const char *const EndWord = "end";

/// The position and the moves of a "puzzle" or "checked" line after its number, or false
/// when it has no position.
bool ReadPuzzle(std::istream &words, FoundPuzzle *puzzle) {
    std::string rest;
    std::getline(words, rest);
    // The position runs from the first non-space to the first ';'. A line with no ';', or with
    // nothing before it, is rejected. For example, " F; a b" gives fen "F" and moves a, b.
    const std::size_t separator = rest.find(';');
    const std::size_t start = rest.find_first_not_of(' ');
    if (separator == std::string::npos || start >= separator)
        return false;
    puzzle->fen = rest.substr(start, separator - start);
    std::istringstream moves(rest.substr(separator + 1));
    for (std::string move; moves >> move;)
        puzzle->moves.push_back(move);
    return true;
}

} // namespace

std::string PuzzleKey(const FoundPuzzle &puzzle) {
    // With no moves, the key is the position followed by a bare ';'.
    return puzzle.fen + ';' + (puzzle.moves.empty() ? std::string() : puzzle.moves.front());
}

GameLog ReadGameLog(std::istream &in) {
    GameLog log;
    std::map<int, std::vector<FoundPuzzle>> pending;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        int game = -1;
        words >> kind >> game;
        // Lines without a readable, non-negative game number are skipped.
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
            // The lookup above may create an empty entry; this erase removes it either way.
            pending.erase(game);
        } else if (kind == "puzzle") {
            FoundPuzzle puzzle;
            if (ReadPuzzle(words, &puzzle))
                pending[game].push_back(std::move(puzzle));
        } else if (kind == "checked") {
            FoundPuzzle puzzle;
            // A checked line counts only when its last word is "end". If no moves remain once that
            // word is dropped, the line is ignored. A later line with the same key replaces an
            // earlier one.
            if (!ReadPuzzle(words, &puzzle) || puzzle.moves.empty() ||
                puzzle.moves.back() != EndWord)
                continue;
            puzzle.moves.pop_back();
            if (!puzzle.moves.empty())
                log.checked[PuzzleKey(puzzle)] = std::move(puzzle.moves);
        }
    }
    return log;
}

std::string FormatGameEntry(int number, const std::string &white, const std::string &black,
                            const std::vector<std::string> &moves,
                            const std::vector<FoundPuzzle> &puzzles) {
    std::string entry;
    // Puzzle lines come first, so the reader holds them pending until the game line closes them.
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

std::string FormatCheckedLine(int game, const std::string &fen,
                              const std::vector<std::string> &moves) {
    std::string line = "checked " + std::to_string(game) + " " + fen + ";";
    for (const std::string &move : moves)
        line += " " + move;
    return line + " " + EndWord + "\n";
}
