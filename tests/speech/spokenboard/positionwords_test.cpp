/*
 * Checks two builders of screen-reader text: PositionInWords, which names the side to move and
 * then each side's pieces by kind and square, and OpeningInWords, which names the opening or says
 * why there is none.
 */
#include "boardfixture.h"
#include "openingwords.h"
#include "positionwords.h"

TEST(PositionWords, SaysTheSideToMoveThenEachSidesPiecesByKindAndSquare) {
    const struct {
        std::string position;
        bool whiteToMove;
        const char *words;
    } cases[] = {
        {Placement("4k3/8/8/8/8/8/8/4K3"), true,
         "Vez das brancas. Brancas: rei E1; Pretas: rei E8."},
        // Kinds in the players' order, squares from file a to h and rank 1 up; plurals.
        {Placement("6k1/p4r2/p1N5/1b6/3Q4/1Q6/P6P/6K1"), false,
         "Vez das pretas. Brancas: rei G1, damas B3 e D4, cavalo C6, peões A2 e H2; Pretas: rei "
         "G8, torre F7, bispo B5, peões A6 e A7."},
        {Placement("k7/8/8/8/8/8/8/8"), true,
         "Vez das brancas. Brancas: nenhuma peça; Pretas: rei A8."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PositionInWords(c.position, c.whiteToMove), QString::fromUtf8(c.words))
            << c.words;
}

TEST(OpeningWords, NameTheOpeningOrSayWhyThereIsNone) {
    // The flags choose the answer: no moves played, then a start that is not the initial position,
    // outweigh any name. A complete name beats partial ones, one partial name is its beginning,
    // and several partial names are only counted.
    const struct {
        GameOpening opening;
        bool movesPlayed;
        bool fromStart;
        const char *words;
    } cases[] = {
        {{}, false, true, "Nenhum lance jogado: a abertura ainda não começou"},
        {{"Abertura Ponziani", {}}, true, true, "Abertura Ponziani"},
        {{{}, {"Defesa Siciliana"}}, true, true, "Começo da abertura Defesa Siciliana"},
        {{{}, {"Abertura Ponziani", "Gambito Nórdico"}},
         true,
         true,
         "Nenhuma abertura completa ainda: estes lances começam 2 aberturas"},
        {{}, true, true, "Nenhuma abertura conhecida começa com estes lances"},
        {{"Abertura Ponziani", {}},
         true,
         false,
         "A partida não começou da posição inicial: não há abertura"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OpeningInWords(c.opening, c.movesPlayed, c.fromStart), QString::fromUtf8(c.words))
            << c.words;
}
