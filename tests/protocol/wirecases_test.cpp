// The wire texts of tests/data/wire-cases.json, which the page's tests read too.
#include "casefile.h"
#include "clockreply.h"
#include "gamereply.h"
#include "presenceline.h"
#include "relayline.h"
#include "rematchreply.h"
#include "requestbodies.h"
#include "timecontrol.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <map>

namespace {

// Turns a JSON string into a std::string. A value that is not a string, such as null or an absent
// field, gives an empty string.
std::string Text(const QJsonValue &value) {
    return value.toString().toStdString();
}

/// The time control of a wire form the cases give as valid.
TimeControl Control(const QJsonValue &wire) {
    // A null or refused wire form falls back to the clockless TimeControl{}, the same value
    // ParseTimeControl gives for an empty string.
    return ParseTimeControl(Text(wire)).value_or(TimeControl{});
}

} // namespace

TEST(WireCases, ClockRepliesTrailingFieldsIgnored) {
    const QJsonArray cases = CaseList("wire-cases.json", "clockReplies");
    // Stops here when the section is absent or empty, since a loop over no cases would otherwise
    // pass.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto reading = ParseClockReply(Text(c["reply"]));
        const QJsonValue expected = c["reading"];
        // A null expected reading means the reply must be refused. ASSERT ends the test on a
        // mismatch because the fields below exist only in a reading.
        ASSERT_EQ(reading.has_value(), !expected.isNull()) << CaseText(c);
        if (!reading)
            continue;
        // The control is compared in its written form, so a clockless control must match an empty
        // string.
        EXPECT_EQ(FormatTimeControl(reading->control), Text(expected["control"])) << CaseText(c);
        EXPECT_EQ(reading->whiteMs, expected["whiteMs"].toInteger()) << CaseText(c);
        EXPECT_EQ(reading->blackMs, expected["blackMs"].toInteger()) << CaseText(c);
        // The running side is compared by the integer value of its enum.
        EXPECT_EQ(static_cast<int>(reading->running), expected["running"].toInt()) << CaseText(c);
    }
}

TEST(WireCases, TimeControlsReadAndWrittenBack) {
    const QJsonArray cases = CaseList("wire-cases.json", "timeControls");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto control = ParseTimeControl(Text(c["wire"]));
        // A null back means the wire form is refused. Otherwise back is what FormatTimeControl
        // writes, which can differ from the input: "0+0" reads as no clock and writes back as "".
        ASSERT_EQ(control.has_value(), !c["back"].isNull()) << CaseText(c);
        if (control)
            EXPECT_EQ(FormatTimeControl(*control), Text(c["back"])) << CaseText(c);
    }
}

TEST(WireCases, PresenceLines) {
    const QJsonArray cases = CaseList("wire-cases.json", "presenceLines");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        // Read gives an entry with no failure case, so every field is checked for each line.
        const PresenceLine::Entry entry = PresenceLine::Read(Text(c["line"]));
        EXPECT_EQ(entry.code, c["code"].toInt()) << CaseText(c);
        EXPECT_EQ(entry.name, Text(c["name"])) << CaseText(c);
        EXPECT_EQ(entry.state, c["state"].toInt()) << CaseText(c);
        EXPECT_EQ(entry.game, c["game"].toInt()) << CaseText(c);
        // The time control field is parsed again. Text that ParseTimeControl refuses is expected
        // as an empty string, the same as no control.
        const auto control = ParseTimeControl(entry.timeControl);
        EXPECT_EQ(control ? FormatTimeControl(*control) : std::string(), Text(c["control"]))
            << CaseText(c);
        EXPECT_EQ(entry.rated, c["rated"].toBool()) << CaseText(c);
    }
}

TEST(WireCases, RelayLinesReadAndWritten) {
    const QJsonArray read = CaseList("wire-cases.json", "relayLines");
    ASSERT_FALSE(read.isEmpty());
    for (const QJsonValue c : read) {
        const auto line = RelayLine::Parse(Text(c["line"]));
        const QJsonValue expected = c["read"];
        // A null read marks a line the parser must refuse.
        ASSERT_EQ(line.has_value(), !expected.isNull()) << CaseText(c);
        if (!line)
            continue;
        EXPECT_EQ(line->sender, expected["sender"].toInt()) << CaseText(c);
        EXPECT_EQ(line->command, Text(expected["command"])) << CaseText(c);
        // The arguments are compared as one whole vector, so their order and count must both
        // match.
        std::vector<std::string> args;
        for (const QJsonValue arg : expected["args"].toArray())
            args.push_back(Text(arg));
        EXPECT_EQ(line->args, args) << CaseText(c);
    }
    const QJsonArray written = CaseList("wire-cases.json", "writtenLines");
    ASSERT_FALSE(written.isEmpty());
    for (const QJsonValue c : written) {
        const QString kind = c["kind"].toString();
        const QJsonArray args = c["args"].toArray();
        // Every written kind takes the player as its first argument, and the other arguments
        // follow in a different order per kind.
        const int player = args[0].toInt();
        std::string line;
        // A kind not listed here leaves the line empty, which matches only a case whose expected
        // line is empty.
        if (kind == "play")
            line = RelayLine::Play(player, Text(args[1]), args[2].toInteger());
        else if (kind == "mate")
            line = RelayLine::Mate(player);
        else if (kind == "drawOffer")
            line = RelayLine::DrawOffer(player);
        else if (kind == "drawAccepted")
            line = RelayLine::DrawAccepted(player);
        else if (kind == "abandon")
            line = RelayLine::Abandon(player);
        else if (kind == "promotion")
            line = RelayLine::Promotion(player, args[1].toInt(), Text(args[2]).at(0));
        else if (kind == "takebackRequest")
            line = RelayLine::TakebackRequest(player);
        else if (kind == "takebackAccepted")
            line = RelayLine::TakebackAccepted(player);
        else if (kind == "takebackDeclined")
            line = RelayLine::TakebackDeclined(player);
        EXPECT_EQ(line, Text(c["line"])) << CaseText(c);
    }
}

TEST(WireCases, RequestBodies) {
    const QJsonArray cases = CaseList("wire-cases.json", "bodies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const QString kind = c["kind"].toString();
        const QJsonArray a = c["args"].toArray();
        std::string body;
        // As with relay lines, a kind not listed here leaves the body empty, so the case fails
        // unless it expects an empty body.
        if (kind == "login")
            body = RequestBody::Login(Text(a[0]), Text(a[1]));
        else if (kind == "ping")
            body = RequestBody::Ping(a[0].toInt(), a[1].toInt());
        else if (kind == "relayRead")
            body = RequestBody::RelayRead(Text(a[0]), a[1].toInt(), a[2].toInt());
        else if (kind == "invite")
            body = RequestBody::Invite(a[0].toInt(), a[1].toInt(), Control(a[2]), a[3].toBool());
        else if (kind == "cancel")
            body = RequestBody::Cancel(a[0].toInt());
        else if (kind == "start")
            body = RequestBody::Start(a[0].toInt(), a[1].toInt(), Control(a[2]), a[3].toBool());
        else if (kind == "gameEnd")
            body = RequestBody::GameEnd(a[0].toInt(), a[1].toInt(), a[2].toInt());
        else if (kind == "poll")
            body = RequestBody::Poll(Text(a[0]), a[1].toBool());
        else if (kind == "clock")
            body = RequestBody::Clock(Text(a[0]), a[1].toBool());
        else if (kind == "interrupt")
            body = RequestBody::Interrupt(Text(a[0]), a[1].toBool());
        else if (kind == "timeOver")
            body = RequestBody::TimeOver(Text(a[0]), a[1].toBool(), Text(a[2]), Text(a[3]));
        else if (kind == "relayWriteTakeback")
            body = RequestBody::RelayWriteTakeback(Text(a[0]), Text(a[1]));
        else if (kind == "rematch")
            body = RequestBody::Rematch(Text(a[0]), a[1].toBool(), Text(a[2]));
        EXPECT_EQ(body, Text(c["body"])) << CaseText(c);
    }
}

TEST(WireCases, RematchReplies) {
    const QJsonArray cases = CaseList("wire-cases.json", "rematchReplies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        // ParseReply gives an empty result for a reply it refuses.
        const auto read = Rematch::ParseReply(Text(c["reply"]));
        if (c["read"].isNull()) {
            EXPECT_FALSE(read) << CaseText(c);
            continue;
        }
        ASSERT_TRUE(read) << CaseText(c);
        // The state is compared by its integer value and the game by its code.
        EXPECT_EQ(static_cast<int>(read->state), c["read"]["state"].toInt()) << CaseText(c);
        EXPECT_EQ(read->game, c["read"]["game"].toInt()) << CaseText(c);
    }
}

TEST(WireCases, GamePollReplies) {
    // Names each reply kind as the JSON writes it. A kind missing from this map makes at throw,
    // which fails the test.
    static const std::map<GameReply::Kind, QString> kinds = {
        {GameReply::Nothing, "nothing"},
        {GameReply::Message, "message"},
        {GameReply::OpponentMove, "move"},
        {GameReply::DrawOfferToBlack, "drawOfferToBlack"},
        {GameReply::DrawOfferToWhite, "drawOfferToWhite"},
        {GameReply::Interrupted, "interrupted"},
        {GameReply::GameOver, "gameOver"},
    };
    const QJsonArray cases = CaseList("wire-cases.json", "gameReplies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const GameReply reply = ParseGameReply(Text(c["reply"]));
        const QJsonValue read = c["read"];
        EXPECT_EQ(kinds.at(reply.kind), read["kind"].toString()) << CaseText(c);
        // Only the fields that the reply's kind carries are checked, and the rest of the reading
        // is ignored.
        if (reply.kind == GameReply::Message)
            EXPECT_EQ(reply.text, Text(read["text"])) << CaseText(c);
        if (reply.kind == GameReply::OpponentMove) {
            EXPECT_EQ(reply.from, read["from"].toInt()) << CaseText(c);
            EXPECT_EQ(reply.to, read["to"].toInt()) << CaseText(c);
            EXPECT_EQ(reply.usedMs, read["usedMs"].toInteger()) << CaseText(c);
        }
        if (reply.kind == GameReply::GameOver) {
            EXPECT_EQ(reply.result, Text(read["result"])) << CaseText(c);
            EXPECT_EQ(reply.reason, Text(read["reason"])) << CaseText(c);
        }
    }
}
