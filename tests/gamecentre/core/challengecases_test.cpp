// The open challenges of tests/data/challenge-cases.json, which the page's tests read too:
// their lines, the centre's words for them and for each refusal, and the bodies sent.
#include "casefile.h"
#include "challengeline.h"
#include "openchallenges.h"
#include "requestbodies.h"
#include "wiretext.h"

#include <gtest/gtest.h>

namespace {

// Each "lines" case pairs a line with its reading, and a null reading means Challenge::Read must
// refuse the line. Otherwise every field read must match the case. The control is compared in the
// form FormatTimeControl writes, so the case file holds that text rather than its parts.
TEST(ChallengeCases, LinesAreReadOrLeftOut) {
    const QJsonArray cases = CaseList("challenge-cases.json", "lines");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const auto read = Challenge::Read(Utf8(c["line"].toString()));
        const QJsonValue expected = c["reading"];
        // ASSERT ends the whole test at the first case whose acceptance differs, because the field
        // checks below dereference the result.
        ASSERT_EQ(read.has_value(), !expected.isNull()) << CaseText(value);
        if (!read)
            continue;
        const QJsonObject reading = expected.toObject();
        EXPECT_EQ(read->id, reading["id"].toInteger()) << CaseText(value);
        EXPECT_EQ(read->opponent, reading["opponent"].toInt()) << CaseText(value);
        EXPECT_EQ(QtText(read->name), reading["name"].toString()) << CaseText(value);
        EXPECT_EQ(QtText(FormatTimeControl(read->control)), reading["control"].toString())
            << CaseText(value);
        EXPECT_EQ(read->rated, reading["rated"].toBool()) << CaseText(value);
        EXPECT_EQ(read->game, reading["game"].toInt()) << CaseText(value);
        EXPECT_EQ(read->player, reading["player"].toInt()) << CaseText(value);
        // Written back, it reads the same.
        EXPECT_EQ(Challenge::Read(Challenge::Write(*read))->name, read->name);
    }
}

// A "words" case builds an OpenChallenge from a name, a control in text and the rated flag. A
// "refusals" case maps the server's reason text straight to the words said.
TEST(ChallengeCases, WordsOfChallengesAndRefusals) {
    const QJsonArray words = CaseList("challenge-cases.json", "words");
    ASSERT_FALSE(words.isEmpty());
    for (const QJsonValue &value : words) {
        const QJsonObject c = value.toObject();
        OpenChallenge challenge;
        challenge.Name = c["name"].toString();
        // The parse result is dereferenced unchecked, so every "words" case must carry a control
        // that ParseTimeControl reads.
        challenge.Control = *ParseTimeControl(Utf8(c["control"].toString()));
        challenge.Rated = c["rated"].toBool();
        EXPECT_EQ(ChallengeWords(challenge), c["words"].toString()) << CaseText(value);
    }
    const QJsonArray refusals = CaseList("challenge-cases.json", "refusals");
    ASSERT_FALSE(refusals.isEmpty());
    for (const QJsonValue &value : refusals) {
        const QJsonObject c = value.toObject();
        EXPECT_EQ(ChallengeRefusalWords(c["reason"].toString()), c["words"].toString())
            << CaseText(value);
    }
}

// The case's kind picks the builder. Code and id are read for every case, though only "accept" and
// "started" use the id. "ping" wraps the plain ping body through AskingPing.
TEST(ChallengeCases, Bodies) {
    const QJsonArray cases = CaseList("challenge-cases.json", "bodies");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const QString kind = c["kind"].toString();
        const int code = c["code"].toInt();
        const long long id = c["id"].toInteger();
        std::string body;
        if (kind == "post")
            body = Challenge::PostBody(code, *ParseTimeControl(Utf8(c["control"].toString())),
                                       c["rated"].toBool());
        else if (kind == "withdraw")
            body = Challenge::WithdrawBody(code);
        else if (kind == "accept")
            body = Challenge::AcceptBody(code, id);
        else if (kind == "started")
            body = Challenge::StartedBody(code, id);
        else if (kind == "ping")
            body = Challenge::AskingPing(RequestBody::Ping(code));
        else
            ADD_FAILURE() << "unknown kind " << CaseText(value);
        // For an unknown kind the body stays empty, so this comparison fails as well, after the
        // failure already added.
        EXPECT_EQ(QtText(body), c["body"].toString()) << CaseText(value);
    }
}

} // namespace
