// The ratings' wire texts of tests/data/ranking-cases.json, which the page's tests read too:
// the presence line's rating, the ping that asks for it, and the ranking's pages.
#include "archiveline.h"
#include "casefile.h"
#include "fieldtext.h"
#include "presenceline.h"
#include "requestbodies.h"
#include "speedclass.h"
#include "timecontrol.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

std::string Text(const QJsonValue &value) {
    return value.toString().toStdString();
}

ArchiveLine::Ranked RankedOf(const QJsonValue &player) {
    return {player["position"].toInteger(), player["code"].toInt(),
            Text(player["name"]),           player["rating"].toInt(),
            player["deviation"].toInt(),    player["games"].toInteger(),
            player["provisional"].toBool()};
}

void ExpectSame(const ArchiveLine::Ranked &read, const ArchiveLine::Ranked &expected,
                const std::string &context) {
    EXPECT_EQ(read.position, expected.position) << context;
    EXPECT_EQ(read.code, expected.code) << context;
    EXPECT_EQ(read.name, expected.name) << context;
    EXPECT_EQ(read.rating, expected.rating) << context;
    EXPECT_EQ(read.deviation, expected.deviation) << context;
    EXPECT_EQ(read.games, expected.games) << context;
    EXPECT_EQ(read.provisional, expected.provisional) << context;
}

} // namespace

TEST(RatingCases, PresenceLinesCarryTheRatingInASeventhFieldWrittenAndRead) {
    const QJsonArray cases = CaseList("ranking-cases.json", "presenceLines");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const std::string line = Text(c["line"]);
        EXPECT_EQ(PresenceLine::Write(c["code"].toInt(), Text(c["name"]), c["state"].toInt(),
                                      c["game"].toInt(), Text(c["control"]), c["rated"].toBool(),
                                      Text(c["rating"])),
                  line + "\r\n")
            << CaseText(c);
        const PresenceLine::Entry entry = PresenceLine::Read(line);
        EXPECT_EQ(entry.code, c["code"].toInt()) << CaseText(c);
        EXPECT_EQ(entry.name, Text(c["name"])) << CaseText(c);
        EXPECT_EQ(entry.state, c["state"].toInt()) << CaseText(c);
        EXPECT_EQ(entry.game, c["game"].toInt()) << CaseText(c);
        EXPECT_EQ(entry.timeControl, Text(c["control"])) << CaseText(c);
        EXPECT_EQ(entry.rated, c["rated"].toBool()) << CaseText(c);
        EXPECT_EQ(entry.rating, Text(c["rating"])) << CaseText(c);
        // A reader of the document's four fields reads the same four from every line.
        EXPECT_EQ(FieldOf(line, '\t', 1), Text(c["name"])) << CaseText(c);
        EXPECT_EQ(LeadingNumberOf(FieldOf(line, '\t', 3)), c["game"].toInt()) << CaseText(c);
    }
}

TEST(RatingCases, APingAsksForTheRatingsOfAClassOnlyWhenItNamesOne) {
    const QJsonArray cases = CaseList("ranking-cases.json", "pings");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases)
        EXPECT_EQ(RequestBody::Ping(c["code"].toInt(), 0, Text(c["speed"])), Text(c["body"]))
            << CaseText(c);
    const QJsonArray bodies = CaseList("ranking-cases.json", "rankingBodies");
    ASSERT_FALSE(bodies.isEmpty());
    for (const QJsonValue c : bodies)
        EXPECT_EQ(RequestBody::Ranking(Text(c["speed"]), c["page"].toInteger()), Text(c["body"]))
            << CaseText(c);
}

TEST(RatingCases, RankingPagesAreWrittenAndReadBackLineByLine) {
    const QJsonArray cases = CaseList("ranking-cases.json", "rankingPages");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const QJsonValue header = c["header"];
        std::string written = ArchiveLine::Write(ArchiveLine::Header{
            header["total"].toInteger(), header["page"].toInteger(), header["pages"].toInteger()});
        for (const QJsonValue player : c["players"].toArray())
            written += ArchiveLine::Write(RankedOf(player));
        EXPECT_EQ(written, Text(c["reply"])) << CaseText(c);

        const std::string reply = Text(c["reply"]);
        const std::vector<std::string_view> lines = SplitLines(reply);
        ASSERT_EQ(lines.size(), c["players"].toArray().size() + 1) << CaseText(c);
        const ArchiveLine::Header read = ArchiveLine::ReadHeader(lines[0]);
        EXPECT_EQ(read.total, header["total"].toInteger()) << CaseText(c);
        EXPECT_EQ(read.pages, header["pages"].toInteger()) << CaseText(c);
        for (std::size_t i = 1; i < lines.size(); ++i)
            ExpectSame(ArchiveLine::ReadRanked(lines[i]),
                       RankedOf(c["players"].toArray()[static_cast<qsizetype>(i - 1)]),
                       CaseText(c));
    }
}

TEST(RatingCases, AShortOrForeignRankingLineReadsAsEmptyFields) {
    const ArchiveLine::Ranked read = ArchiveLine::ReadRanked("7\t12");
    EXPECT_EQ(read.position, 7);
    EXPECT_EQ(read.code, 12);
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.rating, 0);
    EXPECT_FALSE(read.provisional);
}

TEST(RatingCases, EachTimeControlIsInTheClassThePageGivesIt) {
    const QJsonArray cases = CaseList("ranking-cases.json", "speedClasses");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto control = ParseTimeControl(Text(c["control"]));
        ASSERT_TRUE(control) << CaseText(c);
        const auto speed = SpeedClassing::SpeedClassOf(*control);
        EXPECT_EQ(speed ? std::string(SpeedClassing::Key(*speed)) : std::string(), Text(c["speed"]))
            << CaseText(c);
    }
}
