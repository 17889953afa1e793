// The puzzle record's wire texts of tests/data/puzzle-record-cases.json, which the page's tests
// read too: the two bodies, the standing as written and read, and the replies refused whole.
#include "casefile.h"
#include "puzzlestanding.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

std::string Text(const QJsonValue &value) {
    return value.toString().toStdString();
}

PuzzleStanding::Standing StandingOf(const QJsonValue &standing) {
    PuzzleStanding::Standing read{standing["rating"].toInt(),
                                  standing["deviation"].toInt(),
                                  standing["provisional"].toBool(),
                                  {}};
    for (const QJsonValue outcome : standing["outcomes"].toArray())
        read.outcomes.emplace_back(Text(outcome[0]), outcome[1].toBool());
    return read;
}

} // namespace

TEST(PuzzleRecordCases, BodiesAreWrittenAsTheServerReadsThem) {
    const QJsonArray cases = CaseList("puzzle-record-cases.json", "bodies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const std::string body =
            Text(c["act"]) == PuzzleStanding::Act::Read
                ? PuzzleStanding::ReadBody(c["code"].toInt())
                : PuzzleStanding::KeepBody(c["code"].toInt(), Text(c["puzzle"]),
                                           c["solved"].toBool());
        EXPECT_EQ(body, Text(c["body"])) << CaseText(c);
    }
}

TEST(PuzzleRecordCases, StandingsAreWrittenAndReadBack) {
    const QJsonArray cases = CaseList("puzzle-record-cases.json", "standings");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const PuzzleStanding::Standing standing = StandingOf(c["standing"]);
        EXPECT_EQ(PuzzleStanding::Write(standing), Text(c["reply"])) << CaseText(c);
        EXPECT_EQ(PuzzleStanding::Parse(Text(c["reply"])), standing) << CaseText(c);
    }
    for (const QJsonValue c : CaseList("puzzle-record-cases.json", "readOnly"))
        EXPECT_EQ(PuzzleStanding::Parse(Text(c["reply"])), StandingOf(c["standing"]))
            << CaseText(c);
}

TEST(PuzzleRecordCases, DamagedRepliesAreRefusedWhole) {
    const QJsonArray cases = CaseList("puzzle-record-cases.json", "unreadable");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases)
        EXPECT_EQ(PuzzleStanding::Parse(Text(c)), std::nullopt) << Text(c);
}

TEST(PuzzleRecordCases, RefusalsNameTheReasonsTheProgramsActOn) {
    const QJsonObject refusals = CaseFile("puzzle-record-cases.json")["refusals"].toObject();
    EXPECT_EQ(Text(refusals["unknownPuzzle"]), PuzzleStanding::Refusal::UnknownPuzzle);
    EXPECT_EQ(Text(refusals["tooMany"]), PuzzleStanding::Refusal::TooMany);
}
