/*
 * Tests how the next puzzle is chosen by rating and theme, how a puzzle's outcome moves the
 * player's rating, and how the local record stores outcomes in settings. Every puzzle shares one
 * position and differs only in its second move, which holds the difficulty, so ids stay distinct.
 * An in-memory record stands between the choice and the rating, and the settings-backed record is
 * checked by writing through one instance and reading through a fresh one over the same map.
 */
#include "localpuzzlerecord.h"
#include "mapsettings.h"
#include "puzzlerating.h"

#include <gtest/gtest.h>

namespace {

// The difficulty is also written as the second move, so two puzzles with different difficulties
// get different ids even though their positions match.
Puzzle MakePuzzle(int difficulty, std::vector<std::string> themes, const char *move = "a2a3") {
    Puzzle puzzle;
    puzzle.fen = "4k3/8/8/8/8/8/P7/4K3 w - - 0 1";
    puzzle.moves = {move, std::to_string(difficulty)};
    puzzle.themes = std::move(themes);
    puzzle.difficulty = difficulty;
    return puzzle;
}

/// A record held in memory with a fixed rating.
class MemoryRecord : public PuzzleRecord {
public:
    explicit MemoryRecord(double rating) { m_rating.rating = rating; }
    Glicko2::Rating Rating() const override { return m_rating; }
    std::optional<bool> Outcome(const std::string &id) const override {
        const auto found = outcomes.find(id);
        return found == outcomes.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    // Replaces any earlier outcome for the id along with the rating.
    void Keep(const std::string &id, bool solved, const Glicko2::Rating &rating) override {
        outcomes[id] = solved;
        m_rating = rating;
    }
    std::map<std::string, bool> outcomes;

private:
    Glicko2::Rating m_rating;
};

// Indices 0 to 7 are what the cases expect. The fork puzzles are 1, 3 and 5, at 1400, 1500 and
// 1900.
const std::vector<Puzzle> Puzzles = {
    MakePuzzle(600, {"mateIn1"}),  MakePuzzle(1400, {"fork"}),
    MakePuzzle(1550, {"pin"}),     MakePuzzle(1500, {"fork"}),
    MakePuzzle(2200, {"mateIn2"}), MakePuzzle(1900, {"fork"}),
    MakePuzzle(1000, {"skewer"}),  MakePuzzle(1200, {"mateIn1", "backRank"}),
};

// At 1525, puzzles 2 (1550) and 3 (1500) are both 25 away, and puzzle 2 wins by coming first. Pick
// 1 at 1500 gives puzzle 2 (50 away) rather than puzzle 1 (100 away). With only three fork
// puzzles, a pick of 4 still lands on a fork puzzle, the farthest one, puzzle 1.
TEST(ChooseNextPuzzle, NearestTheRatingAmongTheChosenTheme) {
    const struct {
        const char *name;
        double rating;
        const char *theme;
        int pick; ///< what the random choice answers
        std::optional<std::size_t> chosen;
    } cases[] = {
        {"the nearest first", 1500, "", 0, 3},
        {"the second nearest", 1500, "", 1, 2},
        {"equally near keep the file's order", 1525, "", 0, 2},
        {"a weak player", 500, "", 0, 0},
        {"a strong player", 2600, "", 0, 4},
        {"one theme only", 2000, "fork", 0, 5},
        {"the pick stays among the theme's puzzles", 2000, "fork", 4, 1},
        {"a theme no puzzle has", 1500, "promotion", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryRecord record(c.rating);
        EXPECT_EQ(ChooseNextPuzzle(Puzzles, record, c.theme, [&](int) { return c.pick; }),
                  c.chosen);
    }
}

TEST(ChooseNextPuzzle, TriedPuzzlesWaitUntilTheFreshAreDone) {
    // Passing the record's own rating to Keep marks the outcome without moving the rating, so the
    // distances stay measured from 1500.
    MemoryRecord record(1500);
    const auto first = [](int) { return 0; };
    record.Keep(PuzzleId(Puzzles[3]), true, record.Rating());
    // Puzzle 3 is solved, so the nearest untried fork puzzle is 1 (100 away) ahead of 5 (400
    // away).
    EXPECT_EQ(ChooseNextPuzzle(Puzzles, record, "fork", first), 1u);
    record.Keep(PuzzleId(Puzzles[1]), false, record.Rating());
    EXPECT_EQ(ChooseNextPuzzle(Puzzles, record, "fork", first), 5u);
    record.Keep(PuzzleId(Puzzles[5]), true, record.Rating());
    // Only the failed one is left to try again; once solved, nothing.
    EXPECT_EQ(ChooseNextPuzzle(Puzzles, record, "fork", first), 1u);
    KeepPuzzleOutcome(record, Puzzles[1], true);
    // A failed puzzle is offered again, but once it is solved no fork puzzle is left.
    EXPECT_EQ(ChooseNextPuzzle(Puzzles, record, "fork", first), std::nullopt);
}

TEST(PuzzleRating, FirstOutcomeMovesTheRating) {
    MemoryRecord record(1500);
    KeepPuzzleOutcome(record, Puzzles[3], true);
    const double afterWin = record.Rating().rating;
    EXPECT_GT(afterWin, 1500);
    // Solving it again is practice.
    KeepPuzzleOutcome(record, Puzzles[3], true);
    // Only the first outcome for an id counts toward the rating.
    EXPECT_EQ(record.Rating().rating, afterWin);
    KeepPuzzleOutcome(record, Puzzles[2], false);
    EXPECT_LT(record.Rating().rating, afterWin);
}

TEST(PuzzleRating, IdsDifferByPositionAndMoves) {
    // Themes are not part of the id: the same position and moves with no themes give the same id.
    EXPECT_EQ(PuzzleId(Puzzles[0]), PuzzleId(MakePuzzle(600, {})));
    EXPECT_NE(PuzzleId(Puzzles[0]), PuzzleId(Puzzles[1]));
    EXPECT_EQ(PuzzleId(Puzzles[0]).size(), 8);
}

// The record is created in an inner scope so that everything written reaches the map before a new
// store and record read it back.
TEST(LocalPuzzleRecord, KeptInTheSettingsAndReadBack) {
    QMap<QString, QString> map;
    {
        MapSettings store(map);
        LocalPuzzleRecord record(store);
        EXPECT_EQ(record.Rating().rating, Glicko2::Unrated.rating);
        KeepPuzzleOutcome(record, Puzzles[0], false);
        KeepPuzzleOutcome(record, Puzzles[4], true);
    }
    MapSettings store(map);
    const LocalPuzzleRecord again(store);
    EXPECT_EQ(again.Outcome(PuzzleId(Puzzles[0])), false);
    EXPECT_EQ(again.Outcome(PuzzleId(Puzzles[4])), true);
    EXPECT_EQ(again.Outcome(PuzzleId(Puzzles[1])), std::nullopt);
    EXPECT_NE(again.Rating().rating, Glicko2::Unrated.rating);
    // Two outcomes move the rating and shrink its deviation below the unrated starting value.
    EXPECT_LT(again.Rating().deviation, Glicko2::Unrated.deviation);
}

TEST(LocalPuzzleRecord, DamagedSettingsAreReadAsFarAsTheyGo) {
    // The rating text does not parse, so the rating falls back to unrated. In the outcome list,
    // the empty entry, the entry without a colon and the entry whose value is neither 0 nor 1 are
    // each skipped, while the others are still read.
    QMap<QString, QString> map{{"exercicios.rating", "abc 20 0.06"},
                               {"exercicios.registro", "1234abcd:1,,broken,beef0001:7,feed0002:0"}};
    MapSettings store(map);
    const LocalPuzzleRecord record(store);
    EXPECT_EQ(record.Rating().rating, Glicko2::Unrated.rating);
    EXPECT_EQ(record.Outcome("1234abcd"), true);
    EXPECT_EQ(record.Outcome("feed0002"), false);
    EXPECT_EQ(record.Outcome("beef0001"), std::nullopt);
    EXPECT_EQ(record.Outcome("broken"), std::nullopt);
}

} // namespace
