// Runs the relay outbox through the reply sequences of tests/data/relay-outbox-cases.json;
// the file's "about" list says what each step means.
#include "relayoutbox.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

namespace {

// One named case from the JSON file; each step is an array whose first element is its verb.
struct OutboxCase {
    std::string name;
    QJsonArray steps;
};

/// Names the case in gtest's messages.
void PrintTo(const OutboxCase &outboxCase, std::ostream *out) {
    *out << outboxCase.name;
}

std::vector<OutboxCase> LoadCases() {
    QFile file(QStringLiteral(RELAY_OUTBOX_CASES));
    if (!file.open(QIODevice::ReadOnly))
        return {{"cases_file_missing", {}}};
    std::vector<OutboxCase> cases;
    for (const QJsonValue value : QJsonDocument::fromJson(file.readAll())["cases"].toArray())
        cases.push_back({value["name"].toString().toStdString(), value["steps"].toArray()});
    return cases;
}

// gtest names allow only letters, digits and '_', so anything else becomes '_': "409 closed" gives
// "409_closed".
std::string TestName(const ::testing::TestParamInfo<OutboxCase> &info) {
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

/// The strings of a step from `first` on.
QStringList Texts(const QJsonArray &step, qsizetype first) {
    QStringList texts;
    for (qsizetype i = first; i < step.size(); ++i)
        texts.append(step[i].toString());
    return texts;
}

/// The refusal reason a reply's name gives ("409 line refused: ..."), empty for none.
QString ReasonOf(const QString &name) {
    // Example: "409 line refused: x" gives "line refused: x".
    return name.startsWith(QLatin1String("409 ")) ? name.mid(4) : QString();
}

/// A reply's name in the cases; "409 REASON" is a 409 with that reason, counted as the
/// window counts it.
RelayWriteReply WriteReplyNamed(const QString &name) {
    // A 409 with a reason is built by ConflictReply, while a bare "409" means the game closed.
    if (name.startsWith(QLatin1String("409 ")))
        return ConflictReply(ReasonOf(name));
    static const std::map<QString, RelayWriteReply> replies = {
        {"OK", RelayWriteReply::Stored},     {"page", RelayWriteReply::Answered},
        {"400", RelayWriteReply::Malformed}, {"409", RelayWriteReply::GameClosed},
        {"none", RelayWriteReply::NoAnswer},
    };
    const auto found = replies.find(name);
    EXPECT_NE(found, replies.end()) << "unknown reply " << name.toStdString();
    // An unknown name fails the case and falls back to NoAnswer.
    return found == replies.end() ? RelayWriteReply::NoAnswer : found->second;
}

// The short names the "refused" steps use for each reason.
QString RefusalName(RelayLineRefusal reason) {
    switch (reason) {
    case RelayLineRefusal::Malformed:
        return "malformed";
    case RelayLineRefusal::GameClosed:
        return "closed";
    case RelayLineRefusal::NotStored:
        return "unstored";
    case RelayLineRefusal::LineRefused:
        return "line";
    }
    return {};
}

/// Plays one case's steps on a fresh outbox.
class CaseRunner {
public:
    // Stops at the first failure, so later steps do not pile errors on an outbox already off
    // course; the trace names the step by number and its JSON.
    void Run(const QJsonArray &steps) {
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const QJsonArray step = steps[index].toArray();
            SCOPED_TRACE("step " + std::to_string(index + 1) + ": " +
                         QJsonDocument(step).toJson(QJsonDocument::Compact).toStdString());
            Step(step);
            if (::testing::Test::HasFailure())
                return;
        }
    }

private:
    void Step(const QJsonArray &step) {
        const QString verb = step[0].toString();
        if (verb == "give") {
            m_outbox.Give(step[1].toString());
        } else if (verb == "round") {
            // The argument "poll" begins a polling round; anything else begins one that is not.
            m_outbox.BeginRound(step[1].toString() == "poll");
        } else if (verb == "write" || verb == "read" || verb == "idle") {
            // All three verbs take the next request and check its kind; its id is kept for the
            // reply, lines or failed step that answers it.
            const RelayRequest request = m_outbox.Next();
            ExpectRequest(request, step);
            if (request.kind != RelayRequest::Kind::Nothing)
                m_request = request.id;
        } else if (verb == "urgent") {
            // With no argument the step expects no urgent request; otherwise it expects a write of
            // the given line and keeps its id apart from the ordinary one.
            const RelayRequest request = m_outbox.NextUrgent();
            if (step.size() == 1) {
                EXPECT_EQ(request.kind, RelayRequest::Kind::Nothing);
                return;
            }
            ExpectRequest(request, {"write", step[1]});
            m_urgent = request.id;
        } else if (verb == "reply") {
            // A third element "urgent" answers the urgent request, otherwise the ordinary one; the
            // id is then cleared to 0 and saved as the last answered.
            int &id = step.size() > 2 && step[2] == "urgent" ? m_urgent : m_request;
            m_outbox.WriteAnswered(id, WriteReplyNamed(step[1].toString()),
                                   ReasonOf(step[1].toString()));
            m_answered = std::exchange(id, 0);
        } else if (verb == "lines") {
            m_outbox.ReadAnswered(m_request, Texts(step, 1));
            m_answered = std::exchange(m_request, 0);
        } else if (verb == "failed") {
            m_outbox.ReadFailed(m_request);
            m_answered = std::exchange(m_request, 0);
        } else if (verb == "session") {
            m_outbox.EndSession();
        } else if (verb == "stale") {
            // Sends a second answer to the request answered last, either lines or a write reply,
            // which the outbox gets after the request was settled.
            if (step[1] == "lines")
                m_outbox.ReadAnswered(m_answered, Texts(step, 2));
            else
                m_outbox.WriteAnswered(m_answered, WriteReplyNamed(step[1].toString()));
        } else if (verb == "refused") {
            // TakeRefused is called only when the local list is empty, so one batch is checked one
            // line per step, in order.
            if (m_refused.empty())
                m_refused = m_outbox.TakeRefused();
            ASSERT_FALSE(m_refused.empty()) << "no line was given up";
            EXPECT_EQ(RefusalName(m_refused.front().reason), step[1].toString());
            EXPECT_EQ(m_refused.front().line, step[2].toString());
            // An optional fourth element checks the reason the server gave.
            if (step.size() > 3) {
                EXPECT_EQ(m_refused.front().serverReason, step[3].toString());
            }
            m_refused.erase(m_refused.begin());
        } else if (verb == "waiting") {
            EXPECT_EQ(m_outbox.Waiting(), step[1].toInt());
        } else if (verb == "ready") {
            EXPECT_EQ(m_outbox.HasLineToWriteNow(), step[1].toBool());
        } else if (verb == "received") {
            EXPECT_EQ(m_outbox.Received(), Texts(step, 1));
        } else {
            ADD_FAILURE() << "unknown step";
        }
    }

    static void ExpectRequest(const RelayRequest &request, const QJsonArray &step) {
        const QString verb = step[0].toString();
        if (verb == "idle") {
            EXPECT_EQ(request.kind, RelayRequest::Kind::Nothing);
        } else if (verb == "write") {
            EXPECT_EQ(request.kind, RelayRequest::Kind::Write);
            EXPECT_EQ(request.line, step[1].toString());
        } else {
            // Any other verb reaching here is "read", whose argument is the index the read must
            // start from.
            EXPECT_EQ(request.kind, RelayRequest::Kind::Read);
            EXPECT_EQ(request.from, step[1].toInt());
        }
    }

    RelayOutbox m_outbox;
    // An id of 0 means no request is outstanding.
    int m_request = 0;
    int m_urgent = 0;
    int m_answered = 0;
    std::vector<RefusedRelayLine> m_refused;
};

class RelayOutboxCases : public ::testing::TestWithParam<OutboxCase> {};

} // namespace

TEST_P(RelayOutboxCases, FollowsTheReplySequence) {
    ASSERT_FALSE(GetParam().steps.isEmpty()) << "no steps; is " RELAY_OUTBOX_CASES " there?";
    CaseRunner().Run(GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Table, RelayOutboxCases, ::testing::ValuesIn(LoadCases()), TestName);

// The first name is written and refused as the game closes; the second, given after, is refused
// without a request; both come back in the '#' form, and a second TakeRefused finds nothing.
TEST(RelayOutbox, EveryRefusalIsReportedWithTheLineInWireForm) {
    // Lines given after the game closed are refused at once, before any request.
    RelayOutbox outbox;
    outbox.Give("Brancas=Ana Maria");
    outbox.BeginRound(false);
    const RelayRequest write = outbox.Next();
    outbox.WriteAnswered(write.id, RelayWriteReply::GameClosed);
    outbox.Give("Pretas=João da Silva");
    const std::vector<RefusedRelayLine> refused = outbox.TakeRefused();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].line, "Brancas=Ana#Maria");
    EXPECT_EQ(refused[1].line, "Pretas=João#da#Silva");
    EXPECT_TRUE(outbox.TakeRefused().empty());
    EXPECT_TRUE(outbox.GameClosed());
}
