#include "puzzlerating.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

QString PuzzleId(const Puzzle &puzzle) {
    // FNV-1a: stable across runs and machines, unlike Qt's seeded hashes.
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const std::string &text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
        hash ^= ';';
        hash *= 16777619u;
    };
    add(puzzle.fen);
    for (const std::string &move : puzzle.moves)
        add(move);
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

Glicko2::Rating RateAfterPuzzle(const Glicko2::Rating &player, int difficulty, bool solved) {
    // A puzzle's difficulty is an estimate: it counts as a fairly well known opponent.
    const Glicko2::Game game{{static_cast<double>(difficulty), 80, 0.06}, solved ? 1.0 : 0.0};
    return Glicko2::Rate(player, std::span(&game, 1), 0.5);
}

std::optional<std::size_t> ChooseNextPuzzle(const std::vector<Puzzle> &puzzles,
                                            const PuzzleRecord &record, const std::string &theme,
                                            const std::function<int(int n)> &pick) {
    std::vector<std::size_t> fresh;
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const auto &themes = puzzles[i].themes;
        if (!theme.empty() && std::find(themes.begin(), themes.end(), theme) == themes.end())
            continue;
        const std::optional<bool> outcome = record.Outcome(PuzzleId(puzzles[i]));
        if (!outcome)
            fresh.push_back(i);
        else if (!*outcome)
            failed.push_back(i);
    }
    std::vector<std::size_t> &choices = fresh.empty() ? failed : fresh;
    if (choices.empty())
        return std::nullopt;
    const double rating = record.Rating().rating;
    const auto distance = [&](std::size_t i) { return std::abs(puzzles[i].difficulty - rating); };
    // Stable: equally near puzzles keep the file's order, so a pick is reproducible.
    std::stable_sort(choices.begin(), choices.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    const int count = std::min<int>(Nearest, static_cast<int>(choices.size()));
    const int chosen = std::clamp(pick(count), 0, count - 1);
    return choices[static_cast<std::size_t>(chosen)];
}

void KeepPuzzleOutcome(PuzzleRecord &record, const Puzzle &puzzle, bool solved) {
    const QString id = PuzzleId(puzzle);
    const std::optional<bool> before = record.Outcome(id);
    if (!before)
        record.Keep(id, solved, RateAfterPuzzle(record.Rating(), puzzle.difficulty, solved));
    else if (!*before && solved)
        record.Keep(id, true, record.Rating());
}
