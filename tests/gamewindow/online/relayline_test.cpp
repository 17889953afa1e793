/*
 * Checks RelayLine's builders of the "sender-COMMAND-args" lines the window writes, its parser and
 * promotion check, and how relay replies are split on "<BR>".
 */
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
    // Everything after the command splits on '-' into args.
    const auto play = Parse("1-PLAY-E7E5-3000");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->sender, 1);
    EXPECT_EQ(play->command, "PLAY");
    EXPECT_EQ(play->args, QStringList({"E7E5", "3000"}));
    const auto mate = Parse("0-MATE-");
    ASSERT_TRUE(mate);
    EXPECT_EQ(mate->command, "MATE");
    // The trailing '-' of "0-MATE-" leaves a single empty arg.
    EXPECT_EQ(mate->args, QStringList({""}));

    // Rejected: a non-digit sender, name lines, an empty command, empty text, a leading blank and
    // a sender number too long to fit.
    for (const char *ignored : {"x-PLAY-E7E5", "Brancas=Ana", "Pretas=Bia-Maria", "0--E2E4", "",
                                "-", "0", " 0-PLAY-E2E4", "99999999999999-PLAY-E2E4"})
        EXPECT_FALSE(Parse(ignored)) << ignored;
}

TEST(RelayLine, ChecksPromotionSquareAndPiece) {
    const auto knight = ParsePromotion(*Parse("0-PROMOTION-5-n-"));
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->square, 5);
    EXPECT_EQ(knight->piece, 'n');
    // The square must be a number from 1 to 64 and the piece a single lowercase q, r, b or n; 'k',
    // uppercase, two letters and empty or missing pieces are rejected.
    for (const char *bad :
         {"0-PROMOTION-0-q-", "0-PROMOTION-65-q-", "0-PROMOTION-x-q-", "0-PROMOTION-5-k-",
          "0-PROMOTION-5-Q-", "0-PROMOTION-5-qq-", "0-PROMOTION-5", "0-PROMOTION-5--"})
        EXPECT_FALSE(ParsePromotion(*Parse(bad))) << bad;
}

TEST(RelayLine, SplitsRelayReplies) {
    EXPECT_TRUE(SplitRelayReply("<NOT>").isEmpty());
    EXPECT_TRUE(SplitRelayReply("").isEmpty());
    EXPECT_EQ(SplitRelayReply("0-PLAY-E2E4-10<BR>1-PLAY-E7E5-20"),
              QStringList({"0-PLAY-E2E4-10", "1-PLAY-E7E5-20"}));
    // A reply is "<NOT>" or lines joined by single "<BR>"; HTML, line ends, a trailing or doubled
    // "<BR>" and "<NOT>" next to lines are rejected.
    EXPECT_TRUE(LooksLikeRelayReply("<NOT>"));
    EXPECT_TRUE(LooksLikeRelayReply("Brancas=Ana<BR>Pretas=Bia"));
    EXPECT_FALSE(LooksLikeRelayReply("<html><body>500</body></html>"));
    EXPECT_FALSE(LooksLikeRelayReply("0-PLAY-E2E4-10\r\n"));
    EXPECT_FALSE(LooksLikeRelayReply("0-PLAY-E2E4-10<BR>"));
    EXPECT_FALSE(LooksLikeRelayReply("0-PLAY-E2E4-10<BR><NOT>"));
    EXPECT_FALSE(LooksLikeRelayReply("0-PLAY-E2E4-10<BR><BR>1-MATE-"));
}
