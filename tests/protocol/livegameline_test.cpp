// The list of games being played as tests/data/live-games-cases.json pins it for the
// programs, the server and the page.
#include "casefile.h"
#include "livegameline.h"
#include "requestbodies.h"
#include "timecontrol.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

std::string Text(const QJsonValue &value) {
    return value.toString().toStdString();
}

LiveGameLine::Player PlayerOf(const QJsonValue &player) {
    return {player["code"].toInt(), Text(player["name"]), Text(player["rating"])};
}

} // namespace

TEST(LiveGameLines, BodiesOfTheListAndOfAPrivateInvitation) {
    const QJsonArray cases = CaseList("live-games-cases.json", "bodies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const QString kind = c["kind"].toString();
        const QJsonArray a = c["args"].toArray();
        std::string body;
        if (kind == "own" || kind == "all")
            body = RequestBody::LiveGames(a[0].toInt(), kind == "all");
        else if (kind == "invite")
            body = RequestBody::Invite(a[0].toInt(), a[1].toInt(),
                                       ParseTimeControl(Text(a[2])).value(), a[3].toBool(),
                                       a[4].toBool());
        else
            ADD_FAILURE() << "unknown kind " << CaseText(c);
        EXPECT_EQ(body, Text(c["body"])) << CaseText(c);
    }
}

TEST(LiveGameLines, LinesReadAndWrittenBack) {
    const QJsonArray cases = CaseList("live-games-cases.json", "lines");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto game = LiveGameLine::Read(Text(c["line"]));
        const QJsonValue expected = c["game"];
        ASSERT_EQ(game.has_value(), !expected.isNull()) << CaseText(c);
        if (!game)
            continue;
        LiveGameLine::Game wanted{expected["number"].toInt(),  PlayerOf(expected["white"]),
                                  PlayerOf(expected["black"]), Text(expected["control"]),
                                  expected["plies"].toInt(),   {}};
        if (!expected["own"].isNull())
            wanted.ownSide = expected["own"].toInt();
        EXPECT_EQ(*game, wanted) << CaseText(c);
        EXPECT_EQ(LiveGameLine::MoveNumber(*game), expected["moveNumber"].toInt()) << CaseText(c);
        // What the server writes, a reader reads back the same.
        EXPECT_EQ(LiveGameLine::Read(LiveGameLine::Write(*game)), game) << CaseText(c);
    }
}
