#include "clockreply.h"
#include "gamereply.h"
#include "presenceline.h"
#include "requestbodies.h"
#include "timecontrol.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeControlText, ReadsTheWireFormAndRefusesWhatNobodyCouldAgreeTo) {
    struct Case {
        const char *text;
        std::optional<TimeControl> read;
    };
    const Case cases[] = {
        {"", TimeControl{}},
        {"0", TimeControl{}},
        {"0+0", TimeControl{}},
        {"600+5", TimeControl{600000, 5000}},
        {"300", TimeControl{300000, 0}},
        {"14400+60", TimeControl{14400000, 60000}},
        {"14401", std::nullopt},    // beyond four hours
        {"600+61", std::nullopt},   // more than a minute a move
        {"0+5", std::nullopt},      // an increment with no base
        {"-300", std::nullopt},     // a sign
        {"+5", std::nullopt},       // no base at all
        {"600+", std::nullopt},     // no increment after the plus
        {"600+5+1", std::nullopt},  // two pluses
        {" 600", std::nullopt},     // blanks
        {"10 min", std::nullopt},   // words
        {"31536000", std::nullopt}, // a year
        {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseTimeControl(c.text), c.read) << c.text;
}

TEST(TimeControlText, TravelsThroughTheInvitationThePresenceLineAndTheClockPage) {
    const TimeControl control{600000, 5000};
    EXPECT_EQ(FormatTimeControl(control), "600+5");
    EXPECT_EQ(FormatTimeControl({}), "");

    // A game without a clock is invited with the body a peer without clocks sends.
    EXPECT_EQ(RequestBody::Invite(7, 9), "txtcod=7&txtcod2=9&act=new&");
    const std::string body = RequestBody::Invite(7, 9, control);
    EXPECT_EQ(body, "txtcod=7&txtcod2=9&act=new&txtrelogio=600+5&");
    EXPECT_EQ(ParseFormBody(body, BodyFields::InviteWithClock).values.at(3), "600+5");

    // A centre that reads four fields sees the same user; ours also reads the fifth.
    const std::string line =
        PresenceLine::Write(7, "Bia", PresenceLine::State::Invited, 40, FormatTimeControl(control));
    EXPECT_EQ(line, "7\tBia\t1\t40\t600+5\r\n");
    EXPECT_EQ(PresenceLine::Read(PresenceLine::Lines(line)[0]).timeControl, "600+5");
    EXPECT_EQ(PresenceLine::Write(7, "Bia", 0, 0), "7\tBia\t0\t0\r\n");

    const ClockReply clock{control, 295000, 300000, ClockReply::BlackRunning};
    EXPECT_EQ(WriteClockReply(clock), "600+5|295000|300000|2");
    EXPECT_EQ(ParseClockReply(WriteClockReply(clock) + "\r\n"), clock);
    for (const char *bad : {"", "600+5|1|2", "600+5|-1|2|0", "600+5|1|2|3", "x|1|2|0"})
        EXPECT_FALSE(ParseClockReply(bad)) << bad;

    EXPECT_EQ(RequestBody::Clock("40.txt", false), "txtcod=40.txt&txtid=2&");
}

TEST(TimeControlText, ATimeOutIsAGameOverWithAReasonOlderWindowsIgnore) {
    const std::string reply = GameOverReply(1, GameReply::TimeOutReason);
    EXPECT_EQ(reply, "150||1|tempo");
    const GameReply parsed = ParseGameReply(reply);
    EXPECT_EQ(parsed.kind, GameReply::GameOver);
    EXPECT_EQ(parsed.result, GameReply::WhiteWon);
    EXPECT_EQ(parsed.reason, GameReply::TimeOutReason);
    EXPECT_EQ(ParseGameReply(GameOverReply(0)).reason, "");
}

} // namespace
