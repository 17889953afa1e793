#include "relaypages.h"

#include "formbody.h"
#include "outcomereply.h"
#include "relayname.h"
#include "replytext.h"
#include "wholenumber.h"

std::string RelayLineProblem(std::string_view line) {
    if (line.empty())
        return "empty relay line";
    if (line.size() > RelayPages::MaximumLineLength)
        return "relay line too long";
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "relay line holds a line end";
    if (line.find("<BR>") != std::string_view::npos || line == "<NOT>")
        return "relay line holds a relay separator";
    return {};
}

PageReply RelayPages::Append(std::string_view body) {
    const FormFields fields = ParseFormBody(body, {"arq", "msg"});
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const auto game = RelayGameNumber(fields.values[0]);
    if (!game)
        return Refusal(400, "arq is not a game's relay name");
    if (auto problem = RelayLineProblem(fields.values[1]); !problem.empty())
        return Refusal(400, problem);
    return OutcomeReply(m_database.AppendRelayLine(*game, fields.values[1]));
}

PageReply RelayPages::Read(std::string_view body) {
    const FormFields fields = ParseFormBody(body, {"arq", "indexpos"});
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
    return TextReply(RelayReply(*lines));
}
