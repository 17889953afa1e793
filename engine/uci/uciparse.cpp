/*
 * Parses the lines a UCI engine writes. Each line is split into whitespace-separated words, and
 * its first word decides whether it is a bestmove, info or option line. Moves count only in
 * coordinate form, so a null move such as "0000" or "(none)" is never taken as a move.
 */
#include "uciparse.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

// Any run of spaces or tabs separates words and yields no empty word, so "bestmove  e2e4" still
// gives two words.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The whole text must be the number: "31x" and "" give nothing. A leading '-' is read, so "mate
// -3" gives -3, and a value beyond int range fails.
std::optional<int> Number(const std::string &text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

bool IsCoordinateMove(std::string_view move) {
    if (move.size() != 4 && move.size() != 5)
        return false;
    for (int i : {0, 2})
        if (move[i] < 'a' || move[i] > 'h' || move[i + 1] < '1' || move[i + 1] > '8')
            return false;
    // Promotion letters count only in lower case, so "e7e8Q" is rejected.
    return move.size() == 4 || std::string_view("qrbn").find(move[4]) != std::string_view::npos;
}

std::optional<std::string> ParseBestMove(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2 || words[0] != "bestmove" || !IsCoordinateMove(words[1]))
        return std::nullopt;
    return words[1];
}

void ReadInfoLine(std::string_view line, EngineAnswer &answer) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0] != "info")
        return;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // A score needs two words after it, its kind and its value. When the value is no number,
        // the loop goes on at the next word. "cp" and "mate" each clear the other, so the answer
        // keeps at most one of them.
        if (words[i] == "score" && i + 2 < words.size()) {
            const std::optional<int> value = Number(words[i + 2]);
            if (!value)
                continue;
            if (words[i + 1] == "cp") {
                answer.centipawns = value;
                answer.mateIn.reset();
            } else if (words[i + 1] == "mate") {
                answer.mateIn = value;
                answer.centipawns.reset();
            }
        } else if (words[i] == "pv") {
            std::string pv;
            for (std::size_t j = i + 1; j < words.size() && IsCoordinateMove(words[j]); ++j)
                pv += (pv.empty() ? "" : " ") + words[j];
            if (!pv.empty())
                answer.line = pv;
            return;
        }
    }
}

void KeepLineOfMove(EngineAnswer &answer) {
    const std::string &line = answer.line;
    // The move must be followed by the end of the line or a space, so a move "e7e8" does not head
    // a line beginning "e7e8q".
    const bool headed = line.rfind(answer.move, 0) == 0 &&
                        (line.size() == answer.move.size() || line[answer.move.size()] == ' ');
    if (headed)
        return;
    answer.line = answer.move;
    answer.centipawns.reset();
    answer.mateIn.reset();
}

std::string ParseOptionName(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 3 || words[0] != "option" || words[1] != "name")
        return {};
    std::string name;
    // The name takes every word up to "type", so "option name Skill Level type spin" gives "Skill
    // Level". With no "type", it takes every word to the end.
    for (std::size_t i = 2; i < words.size() && words[i] != "type"; ++i)
        name += (name.empty() ? "" : " ") + words[i];
    return name;
}
