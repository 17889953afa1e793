/*
 * Checks that GameOverBox turns a result code and a flag into the game-over box's caption and
 * text, with one expectation per case, for codes "0" to "3" and codes outside them.
 */
#include "resultbox.h"

#include <gtest/gtest.h>

TEST(ResultBox, ChoosesTheResultBox) {
    EXPECT_EQ(GameOverBox("0", true).caption, "Empate");
    EXPECT_EQ(GameOverBox("0", false).text, "Final do jogo por empate!");
    // Only "1" with the flag set gives the winner's congratulations; "2" with the flag still names
    // black as the winner.
    EXPECT_EQ(GameOverBox("1", true).text, "Parabéns, você ganhou o jogo!");
    EXPECT_EQ(GameOverBox("2", false).caption, "Vencedor");
    EXPECT_EQ(GameOverBox("1", false).text, "As brancas venceram o jogo.");
    EXPECT_EQ(GameOverBox("2", true).text, "As pretas venceram o jogo.");
    EXPECT_EQ(GameOverBox("2", true).caption, "Final do jogo");
    EXPECT_EQ(GameOverBox("3", true).text, "Partida anulada pelo servidor. Ninguém venceu.");
    EXPECT_EQ(GameOverBox("3", false).caption, "Partida anulada");
    // Codes outside "0" to "3", the empty one included, give an empty box.
    EXPECT_TRUE(GameOverBox("4", true).text.isEmpty());
    EXPECT_TRUE(GameOverBox("", true).caption.isEmpty());
}
