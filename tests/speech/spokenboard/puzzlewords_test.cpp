/*
 * Tests the words spoken while solving a puzzle: its start, the answers to wrong moves, hints, the
 * solution and its themes. Line plays a puzzle file's position and moves through PlayPuzzleLine,
 * giving one more position than moves, each position the one before the move of the same index.
 * The first move is the opponent's, so the player solves positions[1].
 */
#include "puzzleline.h"
#include "puzzleset.h"
#include "puzzlewords.h"

#include <gtest/gtest.h>

namespace {

/// A puzzle file's line played out: the position before the opponent's last move first.
PuzzleLine Line(const char *fen, const std::vector<std::string> &moves) {
    std::string error;
    // On failure the error is reported as a non-fatal failure and an empty line is returned, so
    // callers fail their own size checks instead of reading past it.
    const auto line = PlayPuzzleLine(fen, moves, &error);
    EXPECT_TRUE(line) << error;
    return line.value_or(PuzzleLine{});
}

// The start of a puzzle: the position the player solves, then the opponent's last move made
// from the file's position.
TEST(PuzzleWords, StartSaysThePositionThenTheLastMove) {
    const struct {
        const char *fen;
        const char *lastMove;
        const char *words;
    } cases[] = {
        {"6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", "a7a6",
         "Vez das brancas. Brancas: rei G1, torre D1, peões F2, G2 e H2; Pretas: rei G8, peões "
         "A6, F7, G7 e H7. Último lance das pretas: peão preto de A7 até A6. Sua vez."},
        {"r3k3/7p/8/3N4/8/8/8/4K3 w - - 0 1", "e1e2",
         "Vez das pretas. Brancas: rei E2, cavalo D5; Pretas: rei E8, torre A8, peão H7. Último "
         "lance das brancas: rei branco de E1 até E2. Sua vez."},
        // A capture names what was taken; castling is said in words.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5",
         "Vez das pretas. Brancas: rei E1, peão D5; Pretas: rei E8. Último lance das brancas: "
         "peão branco tomou peão. Sua vez."},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1",
         "Vez das pretas. Brancas: rei G1, torre F1; Pretas: rei E8. Último lance das brancas: "
         "roque pequeno das brancas. Sua vez."},
        {"8/4P2k/8/8/8/8/8/4K3 w - - 0 1", "e7e8q",
         "Vez das pretas. Brancas: rei E1, dama E8; Pretas: rei H7. Último lance das brancas: "
         "peão branco de E7 até E8, promovido a dama. Sua vez."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fen);
        const PuzzleLine line = Line(c.fen, {c.lastMove});
        // One move gives two positions, before and after it; ASSERT ends the test, since
        // positions[1] would otherwise be out of range.
        ASSERT_EQ(line.positions.size(), 2u);
        // The words describe positions[1], so the side to move is the opposite of the file's: in
        // the first case the file has Black to move, and after a7a6 it is White's turn.
        EXPECT_EQ(PuzzleStartWords(line.positions[0], line.moves[0], line.positions[1]),
                  QString::fromUtf8(c.words));
    }
}

TEST(PuzzleWords, WrongMovesWithTheirReasons) {
    // Each reason adds its own sentence between "Errado." and "Tente outra vez."; None adds
    // nothing.
    const struct {
        WrongMoveReason reason;
        const char *words;
    } cases[] = {
        {WrongMoveReason::None, "Errado. Tente outra vez."},
        {WrongMoveReason::AllowsMate, "Errado. Esse lance permite mate. Tente outra vez."},
        {WrongMoveReason::NotCheck, "Errado. Esse lance não dá xeque. Tente outra vez."},
        {WrongMoveReason::NotMate,
         "Errado. Esse lance dá xeque, mas não dá mate. Tente outra vez."},
        {WrongMoveReason::LosesQueen, "Errado. Esse lance perde a dama. Tente outra vez."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WrongMoveWords(c.reason), QString::fromUtf8(c.words));
}

TEST(PuzzleWords, HintsAndSolution) {
    const PuzzleLine line =
        Line("7k/8/R7/1R6/8/8/8/K7 b - - 0 1", {"h8g8", "a6a7", "g8f8", "b5b8"});
    // The piece hint reads the position before a6a7 at the move's from square, so it names the
    // rook still on A6.
    EXPECT_EQ(HintPieceWords(line.positions[1], line.moves[1].from),
              QString::fromUtf8("Dica: a peça a jogar é torre branca em A6."));
    EXPECT_EQ(HintSquareWords(line.moves[1].to), QString::fromUtf8("Dica: ela vai para A7."));
    // Starting at index 1 skips the opponent's first move and lists moves 1 to 3 with both
    // colours.
    EXPECT_EQ(SolutionWords(line.positions, line.moves, 1),
              QString::fromUtf8("Solução: torre branca de A6 até A7, rei preto de G8 até F8, "
                                "torre branca de B5 até B8."));
}

// Every theme of the file has its words, and they are told in the puzzle's order.
TEST(PuzzleWords, ThemesInPortuguese) {
    // Each theme name the puzzle set knows must have words; an unknown name gives an empty string.
    for (const std::string &theme : PuzzleThemeNames())
        EXPECT_FALSE(ThemeWord(theme).isEmpty()) << theme;
    EXPECT_EQ(ThemeWord("defence"), QStringLiteral("defesa"));
    EXPECT_TRUE(ThemeWord("unknown").isEmpty());
    // Themes are joined by commas in the order given and closed with a full stop; an empty list
    // gets a sentence of its own.
    EXPECT_EQ(ThemesWords({"mateIn1", "backRank"}),
              QStringLiteral("Temas: mate em um, mate no corredor."));
    EXPECT_EQ(ThemesWords({}), QString::fromUtf8("Este exercício não tem tema marcado."));
}

} // namespace
