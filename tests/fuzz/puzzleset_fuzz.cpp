// Puzzle file: every line is either a puzzle or one refusal naming it; a puzzle read is
// written back as the same puzzle, and its themes can be worked out without a crash.

#include "fuzzinput.h"
#include "puzzleline.h"
#include "puzzleset.h"
#include "puzzlethemes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const PuzzleSet set = PuzzleSet::FromText(FuzzText(data, size));
    for (const std::string &error : set.Errors())
        FUZZ_CHECK(error.rfind("linha ", 0) == 0);
    for (const Puzzle &puzzle : set.Puzzles()) {
        std::string error;
        const std::optional<Puzzle> again = ParsePuzzleLine(FormatPuzzleLine(puzzle), &error);
        FUZZ_CHECK(again && *again == puzzle);
        const std::optional<PuzzleLine> line = PlayPuzzleLine(puzzle.fen, puzzle.moves, &error);
        FUZZ_CHECK(line.has_value());
        const std::vector<std::string> themes = PuzzleThemes(*line);
        const int difficulty = PuzzleDifficulty(*line, themes);
        FUZZ_CHECK(difficulty >= PuzzleSet::MinDifficulty &&
                   difficulty <= PuzzleSet::MaxDifficulty);
    }
    return 0;
}
