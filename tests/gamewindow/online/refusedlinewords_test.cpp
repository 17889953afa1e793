// The words that tell the player which of their lines the server did not take.
#include "refusedlinewords.h"

#include <gtest/gtest.h>

TEST(RefusedLineWords, EachLineSaysWhatItCarried) {
    // A PLAY with no squares and text that is not a line both fall back to the generic phrase.
    const std::pair<const char *, const char *> cases[] = {
        {"0-PLAY-E2E4-8500", "a sua jogada de E2 para E4"},
        {"1-PROMOTION-60-n-", "a sua escolha de peça na promoção"},
        {"0-EMPATE-", "a sua proposta de empate"},
        {"1-ACEITOEMPATE-", "a sua aceitação do empate"},
        {"0-ABANDON-", "o seu abandono"},
        {"1-MATE-", "o registro do xeque-mate"},
        {"Brancas=Ana#Maria", "os nomes dos jogadores"},
        {"0-PLAY-", "um envio desta partida"},
        {"garbage", "um envio desta partida"},
    };
    for (const auto &[line, words] : cases)
        EXPECT_EQ(WhatTheLineWas(line), QString::fromUtf8(words)) << line;
}

TEST(RefusedLineWords, ALineRefusedForItselfSaysTheGameGoesOnAndAClosedGameSaysSo) {
    // An empty list gives an empty text.
    EXPECT_EQ(RefusedLinesText({}), QString());
    // A line refused for itself or as malformed says the game goes on.
    EXPECT_EQ(RefusedLinesText({{"0-PLAY-E2E4-10", RelayLineRefusal::LineRefused,
                                 "line refused: the same move again"}}),
              "O servidor não aceitou a sua jogada de E2 para E4; a partida continua.");
    EXPECT_EQ(RefusedLinesText({{"0-EMPATE-", RelayLineRefusal::Malformed}}),
              "O servidor não aceitou a sua proposta de empate; a partida continua.");
    // Lines refused because the game closed share one sentence, joined with commas and "e".
    EXPECT_EQ(RefusedLinesText({{"1-PLAY-E7E5-20", RelayLineRefusal::GameClosed},
                                {"1-EMPATE-", RelayLineRefusal::GameClosed},
                                {"1-ABANDON-", RelayLineRefusal::GameClosed}}),
              "O servidor já encerrou esta partida e não registrou a sua jogada de E7 para E5, "
              "a sua proposta de empate e o seu abandono.");
    // Mixed reasons give one sentence each, in the lines' order; a line never stored says so after
    // several attempts.
    EXPECT_EQ(RefusedLinesText({{"0-EMPATE-", RelayLineRefusal::LineRefused, "line refused: x"},
                                {"0-ABANDON-", RelayLineRefusal::NotStored}}),
              "O servidor não aceitou a sua proposta de empate; a partida continua. O servidor "
              "não registrou o seu abandono, depois de várias tentativas.");
}
