/*
 * Serves relay writes and reads for game windows. A write is checked for form and then, when an
 * allowance is set and the writer is a player of the game, against that account's bytes for the
 * day; only then does the referee store it. A read records the reader's presence and fetches lines
 * from the database. It then tells the referee how far they were delivered, and for an empty
 * waiting read it reports whether the game pages have news.
 */
#include "relaypages.h"

#include "gamereplay.h"
#include "outcomereply.h"
#include "relayline.h"
#include "relayrefusal.h"
#include "serverlog.h"
#include "waitingread.h"

PageReply RelayPages::Append(const RelayWriteRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    const int game = request.game;
    if (auto problem = RelayLine::LineProblem(request.line); !problem.empty())
        return Refusal(400, problem);
    const std::string &line = request.line;
    // With no allowance, or no account for the line, the line is neither limited nor counted.
    const std::optional<int> writer = m_allowance ? WriterAccount(game, line) : std::nullopt;
    // Moves and the lines that end a game always fit: the ceiling never stops a game.
    if (writer && !GameReplay::Decides(line) && m_allowance->Exceeds(*writer, line.size())) {
        ServerLog::Refusal("relay bytes of the day spent",
                           "account " + std::to_string(*writer) + ", game " + std::to_string(game));
        return Refusal(409, std::string(RelayRefusal::LinePrefix) +
                                "the account has written its relay bytes for today");
    }
    const GameReferee::Appended appended =
        m_referee.Append(game, line, request.understandsTakeback);
    // Only a line the referee stored is counted; refused or failed lines cost nothing.
    if (writer && appended.outcome == GameDatabase::Outcome::Done)
        m_allowance->Count(*writer, line.size());
    PageReply reply = OutcomeReply(appended.outcome);
    if (reply.status != 200 && !appended.why.empty())
        reply.refusal = appended.why;
    return reply;
}

PageReply RelayPages::Read(const RelayReadRequest &request, std::optional<int> reader) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    if (m_presence && reader && m_presence->Seen(request.game, *reader, request.from))
        m_referee.Notify(request.game);
    const auto lines = m_database.RelayLines(request.game, request.from);
    if (!lines)
        return OutcomeReply(GameDatabase::Outcome::Failed);
    // upTo is one past the last line returned: a read from 10 that gets 3 lines gives 13.
    if (!lines->empty())
        m_referee.Delivered(request.game, reader,
                            request.from + static_cast<long long>(lines->size()));
    PageReply reply = TextReply(RelayLine::JoinRelayReply(*lines));
    if (request.waitSeconds > 0 && lines->empty()) {
        if (GameNews(request.game, reader))
            reply.headers.emplace_back(WaitingRead::NewsHeader, WaitingRead::GameNews);
        else
            reply.nothingNew = true;
    }
    return reply;
}

bool RelayPages::GameNews(int game, std::optional<int> reader) {
    // The time-out is decided first, so one already due shows up as a result.
    const auto record = m_referee.DecideTimeOut(game);
    return record &&
           (record->result || record->interruptedBy || record->stage == GameStage::Cancelled ||
            (reader && (record->resentWaiting[1 - *reader] ||
                        (m_presence && m_presence->HasNews(game, *reader)))));
}

std::optional<int> RelayPages::WriterAccount(int game, std::string_view line) {
    const auto player = RelayLine::WriterOf(line);
    const auto record = player ? m_database.Game(game) : std::nullopt;
    if (!record)
        return std::nullopt;
    // Writer 0 is white's account, and any other is black's.
    return *player == 0 ? record->white : record->black;
}
