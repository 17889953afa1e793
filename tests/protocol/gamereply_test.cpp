#include "gamereply.h"

#include <gtest/gtest.h>

TEST(GameReply, ReadsEveryCode) {
    struct Case {
        std::string reply;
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
        // Used time cannot be negative: such a reply is no move.
        {"1|QA|-5", GameReply::Nothing},
        {"1|QA|", GameReply::Nothing},
        // A line end after the reply is no part of its last field.
        {"1|QA|8500\r\n", GameReply::OpponentMove},
        {"130\r\n", GameReply::Interrupted},
        {"150||2\n", GameReply::GameOver},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseGameReply(c.reply).kind, c.kind) << c.reply;

    const GameReply move = ParseGameReply("1|QA|8500");
    EXPECT_EQ(move.from, 53);
    EXPECT_EQ(move.to, 37);
    EXPECT_EQ(move.usedMs, 8500);
    EXPECT_EQ(ParseGameReply("0|Olá").text, "Olá");
    EXPECT_EQ(ParseGameReply("150||2").result, "2");
    EXPECT_EQ(ParseGameReply("150||2\r\n").result, "2");
    EXPECT_EQ(ParseGameReply("1|QA|8500\r\n").usedMs, 8500);
}
