#include "relaypages.h"

#include "formbody.h"
#include "gamereplay.h"
#include "outcomereply.h"
#include "relayline.h"
#include "relayname.h"
#include "relayrefusal.h"
#include "requestbodies.h"
#include "serverlog.h"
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
    const std::string &line = fields.values[1];
    const std::optional<int> writer = m_allowance ? WriterAccount(*game, line) : std::nullopt;
    // Moves and the lines that end a game always fit: the ceiling never stops a game.
    if (writer && !GameReplay::Decides(line) && m_allowance->Exceeds(*writer, line.size())) {
        ServerLog::Refusal("relay bytes of the day spent", "account " + std::to_string(*writer) +
                                                               ", game " + std::to_string(*game));
        return Refusal(409, std::string(RelayRefusal::LinePrefix) +
                                "the account has written its relay bytes for today");
    }
    const GameReferee::Appended appended = m_referee.Append(*game, line);
    if (writer && appended.outcome == GameDatabase::Outcome::Done)
        m_allowance->Count(*writer, line.size());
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

std::optional<int> RelayPages::WriterAccount(int game, std::string_view line) {
    const auto player = RelayLine::WriterOf(line);
    const auto record = player ? m_database.Game(game) : std::nullopt;
    if (!record)
        return std::nullopt;
    return *player == 0 ? record->white : record->black;
}
