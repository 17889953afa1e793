/*
 * Tests tactic detection. PlayPuzzleLine plays a FEN and its coordinate moves into a PuzzleLine,
 * PuzzleThemes names the tactics found in it as an ordered list, and PuzzleDifficulty scores the
 * line from it and its themes. MaterialBalance sums piece values for White minus Black.
 */
#include "puzzleline.h"
#include "puzzlethemes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Empty pieces are dropped, so "" gives an empty list; the quiet rook case relies on this to
// expect no theme.
std::vector<std::string> Words(const std::string &text, char separator) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);)
        if (!word.empty())
            words.push_back(word);
    return words;
}

struct ThemeCase {
    const char *name;
    const char *fen;
    const char *moves;
    const char *themes;
};

// Each position is the one before the opponent's last move; the line then runs to its end.
const ThemeCase ThemeCases[] = {
    {"back rank mate", "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", "a7a6 d1d8", "mateIn1,backRank"},
    {"mate on f7, not on the back rank",
     "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3", "g8f6 h5f7", "mateIn1"},
    {"a mate in one whose queen also lines up a pawn and a rook",
     "4r1k1/7p/2p1p1pQ/5p2/PR1P4/2P5/4qPPP/6K1 w - - 3 37", "f2f4 e2e1", "mateIn1"},
    {"two rooks mate in two", "7k/8/R7/1R6/8/8/8/K7 b - - 0 1", "h8g8 a6a7 g8f8 b5b8", "mateIn2"},
    {"knight forks king and rook", "r3k3/7p/8/3N4/8/8/8/4K3 b - - 0 1", "h7h6 d5c7", "fork"},
    {"bishop pins a knight to its king", "4k3/7p/2n5/8/8/8/8/4KB2 b - - 0 1", "h7h6 f1b5", "pin"},
    {"rook skewers king and queen", "4q3/7p/8/4k3/8/8/8/R5K1 b - - 0 1", "h7h6 a1e1", "skewer"},
    {"knight uncovers the bishop on the queen", "4k3/7p/5q2/8/3N4/8/1B6/4K3 b - - 0 1", "h7h6 d4c6",
     "discoveredAttack"},
    {"queen takes a knight no one guards", "4k3/7p/8/4n3/8/8/8/4QK2 b - - 0 1", "h7h6 e1e5",
     "hangingPiece"},
    {"pawn promotes with check", "4k3/P6p/8/8/8/8/8/4K3 b - - 0 1", "h7h6 a7a8q", "promotion"},
    {"queen steps away from a pawn", "4k3/2p4p/8/8/3Q4/8/8/4K3 b - - 0 1", "c7c5 d4d3", "defence"},
    {"a quiet rook move has no theme", "4k3/7p/8/8/8/8/8/R3K3 b - - 0 1", "h7h6 a1a2", ""},
};

TEST(PuzzleThemes, FoundOnHandMadePositions) {
    for (const ThemeCase &test : ThemeCases) {
        SCOPED_TRACE(test.name);
        std::string error;
        const std::optional<PuzzleLine> line =
            PlayPuzzleLine(test.fen, Words(test.moves, ' '), &error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(PuzzleThemes(*line), Words(test.themes, ','));
    }
}

TEST(PuzzleDifficulty, QuietLongAndSacrificingLinesAreHarder) {
    // A line that fails to play counts as 0 after the failure is reported, so the ordering checks
    // still run.
    const auto difficulty = [](const char *fen, const char *moves) {
        std::string error;
        const std::optional<PuzzleLine> line = PlayPuzzleLine(fen, Words(moves, ' '), &error);
        EXPECT_TRUE(line) << error;
        return line ? PuzzleDifficulty(*line, PuzzleThemes(*line)) : 0;
    };
    const int hanging = difficulty("4k3/7p/8/4n3/8/8/8/4QK2 b - - 0 1", "h7h6 e1e5");
    const int check = difficulty("6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", "a7a6 d1d8");
    const int quiet = difficulty("4k3/2p4p/8/8/3Q4/8/8/4K3 b - - 0 1", "c7c5 d4d3");
    const int twoMoves = difficulty("7k/8/R7/1R6/8/8/8/K7 b - - 0 1", "h8g8 a6a7 g8f8 b5b8");
    // The bishop goes where a pawn takes it.
    const int sacrifice = difficulty("4k3/7p/2p5/8/8/8/8/4KB2 b - - 0 1", "h7h6 f1b5");
    // A free capture is easiest, then a mating check, then a quiet move, with a two-move mate and
    // a sacrifice each harder than the quiet move.
    EXPECT_LT(hanging, check);
    EXPECT_LT(check, quiet);
    EXPECT_LT(quiet, twoMoves);
    EXPECT_LT(quiet, sacrifice);
}

TEST(MaterialBalance, CountsWhiteMinusBlack) {
    BoardState state;
    // The position is a 64-character board with spaces for empty squares. Kings add nothing, so
    // the white rook and knight against the black queen give 5 + 3 - 9 = -1.
    state.position = std::string(64, ' ');
    state.position[0] = 'k';
    state.position[63] = 'K';
    state.position[10] = 'q';
    state.position[20] = 'R';
    state.position[30] = 'N';
    EXPECT_EQ(MaterialBalance(state), 5 + 3 - 9);
}

} // namespace
