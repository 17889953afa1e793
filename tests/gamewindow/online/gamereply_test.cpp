/*
 * Checks ParseGameReply, which sorts a reply by its leading numeric code into a GameReply kind
 * with its fields, and GameOverBox, which picks the caption and text of the result box from a
 * result code and a flag. Malformed or unknown replies come back as Nothing.
 */
#include "gamereply.h"

#include <gtest/gtest.h>

TEST(GameReply, ReadsEveryCode) {
    // "1300|x" and "130abc" still read as Interrupted, so code 130 is matched as a prefix; an
    // unknown code ("2"), a non-numeric code, HTML, a one-letter square pair, non-square
    // characters or a non-numeric time all give Nothing.
    struct Case {
        QString reply;
        GameReply::Kind kind;
    } cases[] = {
        {"0|Seu oponente saiu", GameReply::Message},
        {"1|QA|8500", GameReply::OpponentMove},
        {"3", GameReply::DrawOfferToBlack},
        {"4|", GameReply::DrawOfferToWhite},
        {"130", GameReply::Interrupted},
        {"1300|x", GameReply::Interrupted},
        {"130abc", GameReply::Interrupted},
        {"150||1", GameReply::GameOver},
        {"", GameReply::Nothing},
        {"2|x", GameReply::Nothing},
        {"abc|1", GameReply::Nothing},
        {"<html>erro</html>", GameReply::Nothing},
        {"1|Q|8500", GameReply::Nothing},
        {"1|()|8500", GameReply::Nothing},
        {"1|QA|muito", GameReply::Nothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseGameReply(c.reply).kind, c.kind) << c.reply.toStdString();

    // The pair "QA" decodes to squares 53 and 37, and the third field is the time used in
    // milliseconds.
    const GameReply move = ParseGameReply("1|QA|8500");
    EXPECT_EQ(move.from, 53);
    EXPECT_EQ(move.to, 37);
    EXPECT_EQ(move.usedMs, 8500);
    EXPECT_EQ(ParseGameReply("0|Olá").text, "Olá");
    EXPECT_EQ(ParseGameReply("150||2").result, "2");
}

TEST(GameReply, ChoosesTheResultBox) {
    // Result "0" is a draw and "1" and "2" name a winner, with the text depending on the flag; an
    // unknown code ("3") or an empty one leaves the box empty.
    EXPECT_EQ(GameOverBox("0", true).caption, "Empate");
    EXPECT_EQ(GameOverBox("0", false).text, "Final do jogo por empate!");
    EXPECT_EQ(GameOverBox("1", true).text, "parabéns, você ganhou o jogo!");
    EXPECT_EQ(GameOverBox("2", false).caption, "Vencedor");
    EXPECT_EQ(GameOverBox("1", false).text, "As brancas venceram o jogo.");
    EXPECT_EQ(GameOverBox("2", true).text, "As pretas venceram o jogo.");
    EXPECT_EQ(GameOverBox("2", true).caption, "Final do jogo");
    EXPECT_TRUE(GameOverBox("3", true).text.isEmpty());
    EXPECT_TRUE(GameOverBox("", true).caption.isEmpty());
}
