/*
 * Tests the helpers that turn piece letters, squares and moves into Portuguese words and into clip
 * names.
 */
#include "boardfixture.h"
#include "spokenwords.h"

TEST(SpokenWords, NamesEveryPieceInEitherCase) {
    const struct {
        char letter;
        const char16_t *word;
        const char *clipLetter;
    } cases[] = {
        {'P', u"peão", "p"}, {'r', u"torre", "t"}, {'N', u"cavalo", "c"}, {'b', u"bispo", "b"},
        {'Q', u"dama", "d"}, {'k', u"rei", "r"},   {' ', u"", ""},        {'x', u"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PieceWord(c.letter), QString::fromUtf16(c.word)) << c.letter;
        EXPECT_EQ(PieceLetter(c.letter), QLatin1String(c.clipLetter)) << c.letter;
    }
    // The colour clip is the piece's clip letter followed by b for White or p for Black: R gives
    // tb, n gives cp.
    EXPECT_EQ(PieceColourClip('R'), QStringLiteral("tb.wav"));
    EXPECT_EQ(PieceColourClip('n'), QStringLiteral("cp.wav"));
}

TEST(SpokenWords, NamesSquares) {
    EXPECT_EQ(SquareName(E1), QStringLiteral("E1"));
    EXPECT_EQ(SquareClip(A8), QStringLiteral("A8.wav"));
    EXPECT_EQ(SquareClip(H1), QStringLiteral("H1.wav"));
    // A square outside 1 to 64, None or 65, has no clip.
    EXPECT_EQ(SquareClip(None), QString());
    EXPECT_EQ(SquareClip(65), QString());
}

TEST(SpokenWords, SaysMovesInDescriptiveNotationFromTheMoversSide) {
    const struct {
        char piece;
        Square to;
        const char16_t *clips;
    } cases[] = {
        {'P', E4, u"peão.wav 4.wav rei.wav"},
        {'p', E5, u"peão.wav 4.wav rei.wav"},
        {'n', F6, u"cavalo.wav 3.wav bispo.wav do.wav rei.wav"},
        {'R', A1, u"torre.wav 1.wav torre.wav da.wav dama.wav"},
        {'Q', D8, u"dama.wav 8.wav dama.wav"},
        {'b', B7, u"bispo.wav 2.wav cavalo.wav da.wav dama.wav"},
        {'K', G1, u"rei.wav 1.wav cavalo.wav do.wav rei.wav"},
        {'B', C4, u"bispo.wav 4.wav bispo.wav da.wav dama.wav"},
        {'r', H8, u"torre.wav 1.wav torre.wav do.wav rei.wav"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TraditionalMove(c.piece, c.to), QString::fromUtf16(c.clips))
            << c.piece << int(c.to);
}

TEST(SpokenWords, PutsSquaresAndMovesIntoWordsForTheScreenReader) {
    EXPECT_EQ(SquareInWords('P', E2), QStringLiteral("peão branco em E2"));
    // Colour words agree with the piece's gender: torre preta, dama branca, peão branco.
    EXPECT_EQ(SquareInWords('r', A8), QStringLiteral("torre preta em A8"));
    EXPECT_EQ(SquareInWords('Q', D1), QStringLiteral("dama branca em D1"));
    EXPECT_EQ(SquareInWords('n', G8), QStringLiteral("cavalo preto em G8"));
    EXPECT_EQ(SquareInWords(' ', E3), QStringLiteral("E3 vazia"));
    // MoveTextInWords strips the clip suffix from squares; a text without clips comes back as it
    // was.
    EXPECT_EQ(MoveTextInWords(QStringLiteral("peão preto de C7.wav até C6.wav")),
              QStringLiteral("peão preto de C7 até C6"));
    EXPECT_EQ(MoveTextInWords(QStringLiteral("O-O Branco")), QStringLiteral("O-O Branco"));
}
