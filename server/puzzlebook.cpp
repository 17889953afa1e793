/*
 * Builds the id-to-difficulty table from a puzzle file's text through PuzzleSet, keeping the count
 * of refused lines and an error text when no puzzle remains. FromFile reads the whole file and
 * hands it to FromText. DefaultPath finds the file from the running program's own path.
 */
#include "puzzlebook.h"

#include "puzzleid.h"
#include "puzzleset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

PuzzleBook PuzzleBook::FromText(std::string_view text) {
    PuzzleBook book;
    const PuzzleSet set = PuzzleSet::FromText(text);
    for (const Puzzle &puzzle : set.Puzzles())
        book.m_difficulties.emplace(PuzzleId(puzzle), puzzle.difficulty);
    book.m_refused = set.Errors().size();
    if (book.m_difficulties.empty())
        book.m_error = "the file holds no puzzle";
    return book;
}

PuzzleBook PuzzleBook::FromFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        PuzzleBook book;
        book.m_error = "cannot read " + path;
        return book;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromText(text.str());
}

std::string PuzzleBook::DefaultPath() {
    namespace fs = std::filesystem;
    std::error_code error;
    // The program's own path comes through the Linux /proc link; without it no default can be
    // found.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path besideProgram = program.parent_path() / "puzzles.txt";
    const fs::path installed =
        program.parent_path() / ".." / "share" / "xadrez-server" / "puzzles.txt";
    // The error-code overload does not throw, and the first existing file wins.
    for (const fs::path &file : {besideProgram, installed})
        if (fs::is_regular_file(file, error))
            return file.lexically_normal().string();
    return {};
}

std::optional<int> PuzzleBook::Difficulty(const std::string &id) const {
    const auto found = m_difficulties.find(id);
    if (found == m_difficulties.end())
        return std::nullopt;
    return found->second;
}
