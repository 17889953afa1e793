#include "relaypages.h"

#include "formbody.h"
#include "outcomereply.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "wholenumber.h"

PageReply RelayPages::Append(std::string_view body) {
    const FormFields fields = ParseFormBody(body, BodyFields::RelayWrite);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto game = RelayGameNumber(fields.values[0]);
    if (!game)
        return Refusal(400, "arq is not a game's relay name");
    if (auto problem = RelayLine::LineProblem(fields.values[1]); !problem.empty())
        return Refusal(400, problem);
    const GameReferee::Appended appended = m_referee.Append(*game, fields.values[1]);
    PageReply reply = OutcomeReply(appended.outcome);
    if (reply.status != 200 && !appended.why.empty())
        reply.refusal = appended.why;
    return reply;
}

PageReply RelayPages::Read(std::string_view body, std::optional<int> reader) {
    const FormFields fields = ParseFormBody(body, BodyFields::RelayRead);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto game = RelayGameNumber(fields.values[0]);
    if (!game)
        return Refusal(400, "arq is not a game's relay name");
    const auto from = ParseWholeNumber(fields.values[1], 0, MaximumCode);
    if (!from)
        return Refusal(400, "indexpos is not a line number");
    const auto lines = m_database.RelayLines(*game, *from);
    if (!lines)
        return OutcomeReply(GameDatabase::Outcome::Failed);
    if (!lines->empty())
        m_referee.Delivered(*game, reader, *from + static_cast<long long>(lines->size()));
    return TextReply(RelayLine::JoinRelayReply(*lines));
}
