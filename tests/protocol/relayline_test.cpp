#include "relayline.h"

#include <gtest/gtest.h>

using namespace RelayLine;

TEST(RelayLine, WritesEveryLineTheWindowSends) {
    EXPECT_EQ(Play(0, "E2E4", 8500), "0-PLAY-E2E4-8500");
    EXPECT_EQ(Mate(1), "1-MATE-");
    EXPECT_EQ(DrawOffer(0), "0-EMPATE-");
    EXPECT_EQ(DrawAccepted(1), "1-ACEITOEMPATE-");
    EXPECT_EQ(Abandon(0), "0-ABANDON-");
    EXPECT_EQ(Promotion(0, 5, 'n'), "0-PROMOTION-5-n-");
    EXPECT_EQ(WhiteName("Ana Maria"), "Brancas=Ana Maria");
    EXPECT_EQ(BlackName("Bia"), "Pretas=Bia");
}

TEST(RelayLine, ReadsSenderCommandAndArguments) {
    const auto play = Parse("1-PLAY-E7E5-3000");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->sender, 1);
    EXPECT_EQ(play->command, "PLAY");
    EXPECT_EQ(play->args, std::vector<std::string>({"E7E5", "3000"}));
    const auto mate = Parse("0-MATE-");
    ASSERT_TRUE(mate);
    EXPECT_EQ(mate->command, "MATE");
    EXPECT_EQ(mate->args, std::vector<std::string>({""}));

    for (const char *ignored : {"x-PLAY-E7E5", "Brancas=Ana", "Pretas=Bia-Maria", "0--E2E4", "",
                                "-", "0", " 0-PLAY-E2E4", "99999999999999-PLAY-E2E4"})
        EXPECT_FALSE(Parse(ignored)) << ignored;
}

TEST(RelayLine, ChecksPromotionSquareAndPiece) {
    const auto knight = ParsePromotion(*Parse("0-PROMOTION-5-n-"));
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->square, 5);
    EXPECT_EQ(knight->piece, 'n');
    for (const char *bad :
         {"0-PROMOTION-0-q-", "0-PROMOTION-65-q-", "0-PROMOTION-x-q-", "0-PROMOTION-5-k-",
          "0-PROMOTION-5-Q-", "0-PROMOTION-5-qq-", "0-PROMOTION-5", "0-PROMOTION-5--"})
        EXPECT_FALSE(ParsePromotion(*Parse(bad))) << bad;
}

TEST(RelayLine, ReadsRelayRepliesLeniently) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string reply;
        Lines lines;
    } cases[] = {
        {"<NOT>", {}},
        {"<NOT>\r\n", {}},
        {"", {}},
        {"0-PLAY-E2E4-10<BR>1-PLAY-E7E5-20", {"0-PLAY-E2E4-10", "1-PLAY-E7E5-20"}},
        // A line end or "<BR>" at the end adds no line.
        {"0-PLAY-E2E4-10\r\n", {"0-PLAY-E2E4-10"}},
        {"0-PLAY-E2E4-10<BR>", {"0-PLAY-E2E4-10"}},
        {"Brancas=Ana#Maria\nPretas=Jo\xc3\xa3o\n", {"Brancas=Ana#Maria", "Pretas=Jo\xc3\xa3o"}},
        // An empty line between two others is counted, so the next read asks from the right
        // place; it carries no command.
        {"0-PLAY-E2E4-10<BR><BR>1-MATE-", {"0-PLAY-E2E4-10", "", "1-MATE-"}},
        // A line starting with "<" is a line like any other.
        {"<b>oi<BR>1-MATE-", {"<b>oi", "1-MATE-"}},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(LooksLikeRelayReply(c.reply)) << c.reply;
        EXPECT_EQ(SplitRelayReply(c.reply), c.lines) << c.reply;
    }
    // A whole page of markup is an error page, not lines.
    for (const char *page : {"<html><body>500</body></html>", "  <!DOCTYPE html><html>",
                             "<HTML>\r\n<HEAD>", "<?xml version=\"1.0\"?>", "<body>502</body>"})
        EXPECT_FALSE(LooksLikeRelayReply(page)) << page;
}

TEST(RelayLine, LinesTravelWithBlanksAsHashes) {
    EXPECT_EQ(WireForm("Brancas=Ana Maria da Silva"), "Brancas=Ana#Maria#da#Silva");
    EXPECT_EQ(WireForm("0-PLAY-E2E4-10"), "0-PLAY-E2E4-10");
    EXPECT_TRUE(SameLine("Brancas=Ana Maria", "Brancas=Ana#Maria"));
    EXPECT_TRUE(SameLine("Brancas=Ana#Maria", "Brancas=Ana Maria"));
    EXPECT_TRUE(SameLine("0-MATE-", "0-MATE-"));
    EXPECT_FALSE(SameLine("Brancas=Ana Maria", "Brancas=Ana#Mari"));
    EXPECT_FALSE(SameLine("Brancas=Ana Maria", "Brancas=Ana Maria "));
}

TEST(RelayLine, ServerKeepsOnlyLinesTheReaderCountsAsOne) {
    EXPECT_EQ(JoinRelayReply({}), "<NOT>");
    EXPECT_EQ(JoinRelayReply({"a", "b"}), "a<BR>b");
    for (const std::string &bad :
         {std::string(), std::string("a<BR>b"), std::string("<NOT>"), std::string("a\r\nb"),
          std::string("a\0b", 3), std::string(MaximumLineLength + 1, 'x')})
        EXPECT_FALSE(LineProblem(bad).empty()) << bad;
    EXPECT_TRUE(LineProblem("<b>oi").empty());
    EXPECT_TRUE(LineProblem("Brancas=Ana#Maria").empty());
}

TEST(RelayLine, ServerReadsTheWriterOfALine) {
    EXPECT_EQ(WriterOf("0-PLAY-E2E4-10"), 0);
    EXPECT_EQ(WriterOf("1-MATE-"), 1);
    EXPECT_EQ(WriterOf("Brancas=Ana#Maria"), 1);
    EXPECT_EQ(WriterOf("Pretas=Bia"), 1);
    EXPECT_EQ(WriterOf("2-PLAY-E2E4-10"), std::nullopt);
    EXPECT_EQ(WriterOf("x-PLAY"), std::nullopt);
    EXPECT_EQ(WriterOf("0"), std::nullopt);
}
