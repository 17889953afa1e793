/*
 * Reads and writes the puzzle file format. FromFile loads the whole file and hands it to FromText,
 * which splits it into lines, skips blanks and comments, and passes each remaining line to
 * ParsePuzzleLine. Good puzzles and numbered error texts gather in the set. ParsePuzzleLine checks
 * field count, move count, legality through PlayPuzzleLine, themes against PuzzleThemeNames and
 * then difficulty, stopping at the first failure.
 */
#include "puzzleset.h"

#include "puzzleline.h"

#include <QFile>

#include <algorithm>
#include <charconv>

namespace {

/// The parts of `text` between separators, empty parts kept.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // "a;;b" gives three parts and empty text gives one empty part, so field counts include empty
    // fields.
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

/// The blank-separated words of `text`.
std::vector<std::string> Words(std::string_view text) {
    // Runs of blanks give empty parts, dropped here, so "e2e4  e7e5" is two moves.
    std::vector<std::string> words;
    for (std::string_view part : Split(text, ' '))
        if (!part.empty())
            words.emplace_back(part);
    return words;
}

std::optional<std::vector<std::string>> ReadThemes(std::string_view field, std::string *error) {
    std::vector<std::string> themes;
    // An empty field means no themes, while a trailing comma gives an empty word that is refused
    // as unknown.
    if (field.empty())
        return themes;
    const std::vector<std::string> &names = PuzzleThemeNames();
    std::size_t previous = 0;
    for (std::string_view word : Split(field, ',')) {
        const auto known = std::find(names.begin(), names.end(), word);
        if (known == names.end()) {
            *error = "tema desconhecido: \"" + std::string(word) + "\"";
            return std::nullopt;
        }
        // Indices count from 1 so that previous = 0 means no theme yet. Each index must exceed the
        // last, which refuses both "pin,fork" (out of order) and "fork,fork" (repeated).
        const auto index = static_cast<std::size_t>(known - names.begin()) + 1;
        if (index <= previous) {
            *error = "temas fora de ordem ou repetidos";
            return std::nullopt;
        }
        previous = index;
        themes.emplace_back(word);
    }
    return themes;
}

} // namespace

const std::vector<std::string> &PuzzleThemeNames() {
    static const std::vector<std::string> names = {
        "mateIn1", "mateIn2", "mateIn3",          "mate",         "backRank",  "fork",
        "pin",     "skewer",  "discoveredAttack", "hangingPiece", "promotion", "defence",
    };
    return names;
}

std::optional<Puzzle> ParsePuzzleLine(std::string_view line, std::string *error) {
    // The length check runs before any splitting or move playing.
    if (line.size() > PuzzleSet::MaxLineLength) {
        *error = "linha longa demais";
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = Split(line, ';');
    if (fields.size() != 4) {
        *error = "esperava 4 campos separados por ';', há " + std::to_string(fields.size());
        return std::nullopt;
    }
    Puzzle puzzle;
    puzzle.fen = std::string(fields[0]);
    puzzle.moves = Words(fields[1]);
    // An even count follows from the opponent's move coming first and the solver's last, so 2
    // means the opponent's move and one solver move.
    if (puzzle.moves.size() < 2 || puzzle.moves.size() > PuzzleSet::MaxMoves ||
        puzzle.moves.size() % 2 != 0) {
        *error = "o número de lances deve ser par, de 2 a " + std::to_string(PuzzleSet::MaxMoves) +
                 "; há " + std::to_string(puzzle.moves.size());
        return std::nullopt;
    }
    std::string lineError;
    // Only success matters here: the played line is discarded and the puzzle keeps its text moves.
    if (!PlayPuzzleLine(puzzle.fen, puzzle.moves, &lineError)) {
        *error = lineError;
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> themes = ReadThemes(fields[2], error);
    if (!themes)
        return std::nullopt;
    puzzle.themes = std::move(*themes);
    const std::string_view number = fields[3];
    const auto [end, failure] =
        std::from_chars(number.data(), number.data() + number.size(), puzzle.difficulty);
    if (number.empty() || failure != std::errc() || end != number.data() + number.size() ||
        puzzle.difficulty < PuzzleSet::MinDifficulty ||
        puzzle.difficulty > PuzzleSet::MaxDifficulty) {
        *error = "dificuldade inválida: \"" + std::string(number) + "\" (de " +
                 std::to_string(PuzzleSet::MinDifficulty) + " a " +
                 std::to_string(PuzzleSet::MaxDifficulty) + ")";
        return std::nullopt;
    }
    return puzzle;
}

std::string FormatPuzzleLine(const Puzzle &puzzle) {
    std::string line = puzzle.fen + ';';
    // Moves are joined by single blanks and themes by commas, the separators ParsePuzzleLine
    // splits on.
    for (std::size_t i = 0; i < puzzle.moves.size(); ++i)
        line += (i ? " " : "") + puzzle.moves[i];
    line += ';';
    for (std::size_t i = 0; i < puzzle.themes.size(); ++i)
        line += (i ? "," : "") + puzzle.themes[i];
    return line + ';' + std::to_string(puzzle.difficulty);
}

PuzzleSet PuzzleSet::FromText(std::string_view text) {
    PuzzleSet set;
    // Counts every line, blanks and comments too, so an error names the line as numbered in the
    // file.
    int number = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++number;
        // Drops the carriage return of CRLF files before the blank and comment checks.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::string error;
        // A refused line is recorded and reading goes on with the next one.
        if (std::optional<Puzzle> puzzle = ParsePuzzleLine(line, &error))
            set.m_puzzles.push_back(std::move(*puzzle));
        else
            set.m_errors.push_back("linha " + std::to_string(number) + ": " + error);
    }
    return set;
}

PuzzleSet PuzzleSet::FromFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PuzzleSet set;
        set.m_errors.push_back("não foi possível ler o arquivo de exercícios " +
                               path.toStdString() + ": " + file.errorString().toStdString());
        return set;
    }
    const QByteArray text = file.readAll();
    // The view is read only while FromText runs, and every kept field is copied into a
    // std::string, so nothing refers to text once it is gone.
    return FromText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
