#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

/// The puzzles the server rates outcomes against: each puzzle's id (PuzzleId) and difficulty,
/// read from the same puzzle file the programs ship. An id the book does not hold is refused,
/// so a player can neither invent puzzles nor choose their difficulty.
class PuzzleBook {
public:
    /// An empty book: every outcome is refused as of an unknown puzzle.
    PuzzleBook() = default;

    /// Reads a puzzle file; ErrorText says why a file gave no puzzle, and Refused counts the
    /// lines it could not take (the others are still used).
    static PuzzleBook FromFile(const std::string &path);
    /// Reads the text of a puzzle file.
    static PuzzleBook FromText(std::string_view text);
    /// Where the puzzle file is looked for when no path is given: "puzzles.txt" next to the
    /// program, else "../share/xadrez-server/puzzles.txt" where the package installs it;
    /// empty when neither exists.
    static std::string DefaultPath();

    /// The difficulty of the puzzle `id`; nothing for an id the file does not hold.
    std::optional<int> Difficulty(const std::string &id) const;
    std::size_t Size() const { return m_difficulties.size(); }
    std::size_t Refused() const { return m_refused; }
    const std::string &ErrorText() const { return m_error; }

private:
    std::unordered_map<std::string, int> m_difficulties;
    std::size_t m_refused = 0;
    std::string m_error;
};
