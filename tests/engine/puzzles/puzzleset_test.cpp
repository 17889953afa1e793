/*
 * Tests the puzzle line format: four ';'-separated fields holding a FEN, space-separated
 * coordinate moves, comma-separated themes and a difficulty. ParsePuzzleLine checks each field and
 * reports the first fault, and FormatPuzzleLine writes the same line back. PuzzleSet reads a whole
 * text or file, keeps the good puzzles and collects each bad line's error with its line number.
 */
#include "puzzleset.h"

#include <gtest/gtest.h>

namespace {

const char *const GoodLine =
    "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1;a7a6 d1d8;mateIn1,backRank;600";

TEST(PuzzleLine, ReadsAndWritesTheSameLine) {
    std::string error;
    const std::optional<Puzzle> puzzle = ParsePuzzleLine(GoodLine, &error);
    ASSERT_TRUE(puzzle) << error;
    EXPECT_EQ(puzzle->fen, "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1");
    EXPECT_EQ(puzzle->moves, (std::vector<std::string>{"a7a6", "d1d8"}));
    EXPECT_EQ(puzzle->themes, (std::vector<std::string>{"mateIn1", "backRank"}));
    EXPECT_EQ(puzzle->difficulty, 600);
    EXPECT_EQ(FormatPuzzleLine(*puzzle), GoodLine);
}

struct BadLine {
    std::string line;
    const char *error;
};

TEST(PuzzleLine, RefusesABadLineWithItsReason) {
    const std::string fen = "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1";
    // Errors are checked as prefixes, so a message may carry more after them, such as the FEN
    // reader's own reason after "posição inválida: ". The moves must be even in number, from 2 to
    // 24; the difficulty must be from 400 to 3000; the themes must be known, sorted and unique.
    const BadLine cases[] = {
        {"", "esperava 4 campos separados por ';', há 1"},
        {fen + ";a7a6 d1d8;mateIn1", "esperava 4 campos separados por ';', há 3"},
        {fen + ";a7a6 d1d8;mateIn1;600;x", "esperava 4 campos separados por ';', há 5"},
        {fen + ";a7a6;;600", "o número de lances deve ser par, de 2 a 24; há 1"},
        {fen + ";;;600", "o número de lances deve ser par, de 2 a 24; há 0"},
        {"8/8/8/8/8/8/8/9 b - - 0 1;a7a6 d1d8;;600", "posição inválida: "},
        {fen + ";a7a5 d1d9;;600", "o lance 2 (d1d9) não é um lance em coordenadas"},
        {fen + ";a7a6 d1e2;;600", "o lance 2 (d1e2) não é legal"},
        {fen + ";a7a6q d1d8;;600", "o lance 1 (a7a6q) não é uma promoção"},
        {"4k3/P6p/8/8/8/8/8/4K3 b - - 0 1;h7h6 a7a8;;600",
         "o lance 2 (a7a8) não diz a peça da promoção"},
        {fen + ";a7a6 d1d8;garfo;600", "tema desconhecido: \"garfo\""},
        {fen + ";a7a6 d1d8;backRank,mateIn1;600", "temas fora de ordem ou repetidos"},
        {fen + ";a7a6 d1d8;mateIn1,mateIn1;600", "temas fora de ordem ou repetidos"},
        {fen + ";a7a6 d1d8;mateIn1;", "dificuldade inválida: \"\" (de 400 a 3000)"},
        {fen + ";a7a6 d1d8;mateIn1;6x0", "dificuldade inválida: \"6x0\" (de 400 a 3000)"},
        {fen + ";a7a6 d1d8;mateIn1;99999999999", "dificuldade inválida: \"99999999999\""},
        {fen + ";a7a6 d1d8;mateIn1;3001", "dificuldade inválida: \"3001\""},
        {fen + ";a7a6 d1d8;mateIn1;" + std::string(1000, '6'), "linha longa demais"},
    };
    for (const BadLine &test : cases) {
        SCOPED_TRACE(test.line);
        std::string error;
        EXPECT_FALSE(ParsePuzzleLine(test.line, &error));
        // rfind with position 0 equals 0 only when the error starts with the expected text.
        EXPECT_EQ(error.rfind(test.error, 0), 0u) << error;
    }
}

TEST(PuzzleSet, KeepsTheGoodLinesAndNamesTheBadOnes) {
    const std::string text =
        std::string("# a comment\n\n") + GoodLine + "\r\nnot a puzzle\n" + GoodLine + "\n";
    const PuzzleSet set = PuzzleSet::FromText(text);
    EXPECT_EQ(set.Puzzles().size(), 2u);
    EXPECT_EQ(set.Errors(),
              (std::vector<std::string>{"linha 4: esperava 4 campos separados por ';', há 1"}));
}

TEST(PuzzleSet, AMissingFileIsOneError) {
    // A file that cannot be read gives no puzzles and exactly one error, which starts with the
    // path.
    const PuzzleSet set = PuzzleSet::FromFile("/nonexistent/puzzles.txt");
    EXPECT_TRUE(set.Puzzles().empty());
    ASSERT_EQ(set.Errors().size(), 1u);
    EXPECT_EQ(set.Errors()[0].rfind("não foi possível ler o arquivo de exercícios "
                                    "/nonexistent/puzzles.txt",
                                    0),
              0u);
}

} // namespace
