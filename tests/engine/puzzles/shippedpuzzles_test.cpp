// Every puzzle of the shipped file, replayed with our rules: the reader already refuses an
// illegal move, so here each line must also end as its themes say, and carry the themes
// and difficulty the theme functions give it now. Whether each solution is the only win is
// Stockfish's to say: "puzzlegen --check" asks it.
#include "puzzleline.h"
#include "puzzleset.h"
#include "puzzlethemes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool HasMateTheme(const Puzzle &puzzle) {
    return std::any_of(puzzle.themes.begin(), puzzle.themes.end(),
                       [](const std::string &t) { return t.rfind("mate", 0) == 0; });
}

TEST(ShippedPuzzles, ReadWithoutErrorAndEndAsTheirThemesSay) {
    const PuzzleSet set = PuzzleSet::FromFile(SHIPPED_PUZZLES);
    EXPECT_EQ(set.Errors(), std::vector<std::string>{});
    ASSERT_FALSE(set.Puzzles().empty());
    std::vector<std::string> positions;
    for (const Puzzle &puzzle : set.Puzzles()) {
        SCOPED_TRACE(FormatPuzzleLine(puzzle));
        std::string error;
        const std::optional<PuzzleLine> line = PlayPuzzleLine(puzzle.fen, puzzle.moves, &error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->endsInMate, HasMateTheme(puzzle));
        EXPECT_EQ(puzzle.themes, PuzzleThemes(*line));
        EXPECT_EQ(puzzle.difficulty, PuzzleDifficulty(*line, puzzle.themes));
        positions.push_back(puzzle.fen + ';' + puzzle.moves.front());
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end())
        << "a puzzle is shipped twice";
}

} // namespace
