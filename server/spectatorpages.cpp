/*
 * Answers one spectator request in a fixed order: a request error or a missing session is refused
 * before anything is read, and a leave frees the seat without looking at the game. Otherwise the
 * game is loaded through the referee, so a time-out that is due gets recorded first. A seat is
 * then taken before any state or lines go out, so a refused spectator reads nothing. A state read
 * adds the referee's clock, while a lines read comes straight from the database.
 */
#include "spectatorpages.h"

#include "gamereply.h"
#include "outcomereply.h"
#include "relayline.h"
#include "requestbodies.h"
#include "serverlog.h"
#include "waitingread.h"
#include "watchstate.h"

namespace {

/// The state a spectator reads of the game as stored.
WatchState StateOf(const GameRecord &record) {
    WatchState state;
    if (record.stage == GameStage::Cancelled) {
        state.stage = WatchState::Cancelled;
    } else if (record.interruptedBy) {
        state.stage = WatchState::Interrupted;
        // An interrupted game's result names the side that interrupted it: "1" when White did, "2"
        // otherwise.
        state.result = *record.interruptedBy == Side::White ? "1" : "2";
    } else if (record.result) {
        state.stage = WatchState::Over;
        state.result = std::to_string(*record.result);
        // The aborted result wins over a time-out as the reason; any other result carries no
        // reason.
        if (*record.result == AbortedResult)
            state.reason = GameReply::AbortedReason;
        else if (record.timedOut)
            state.reason = GameReply::TimeOutReason;
    }
    return state;
}

} // namespace

PageReply SpectatorPages::Answer(const WatchRequest &request, std::optional<int> spectator) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    if (!spectator)
        return Refusal(403, "watching needs a player's session");
    // Leave comes before the game is looked up, so a seat is freed even for a game that is gone.
    if (request.act == WatchAct::Leave) {
        m_seats.Leave(request.game, *spectator);
        return TextReply("OK");
    }
    // A time-out the server's clock has decided is recorded first, as the players' reads do:
    // the spectator hears the same ending they do.
    const auto record = m_referee.DecideTimeOut(request.game);
    if (!record)
        return Refusal(404, std::string(WatchRefusal::NoGame));
    if (record->stage == GameStage::Invited)
        return Refusal(409, "the game has not started");
    // A seat already held has its last read renewed here, which keeps it from lapsing while the
    // window reads.
    if (std::string why = m_seats.Take(request.game, *spectator); !why.empty()) {
        ServerLog::Refusal(why, "spectator " + std::to_string(*spectator) + ", game " +
                                    std::to_string(request.game));
        return Refusal(409, why);
    }
    const WatchState state = StateOf(*record);
    if (request.act == WatchAct::State) {
        WatchState withClock = state;
        withClock.clock = m_referee.ClockOf(request.game);
        return TextReply(WriteWatchState(withClock));
    }
    // The lines only: GameReferee::Delivered is for the players' own reads.
    const auto lines = m_database.RelayLines(request.game, request.from);
    if (!lines)
        return OutcomeReply(GameDatabase::Outcome::Failed);
    PageReply reply = TextReply(RelayLine::JoinRelayReply(*lines));
    // Only a held read that found no lines changes: an ended game adds the news header so the
    // window fetches its state, while a game still playing is marked as having nothing new.
    if (request.waitSeconds > 0 && lines->empty()) {
        if (state.stage != WatchState::Playing)
            reply.headers.emplace_back(WaitingRead::NewsHeader, WaitingRead::GameNews);
        else
            reply.nothingNew = true;
    }
    return reply;
}
