#include "sessionguard.h"

#include "relayline.h"
#include "requestbodies.h"
#include "session.h"
#include "watchstate.h"
#include "wholenumber.h"

#include <string>

namespace {

std::optional<PageReply> NoSession() {
    // The programs recognise this exact reason: it tells them that only a new login helps.
    return Refusal(Session::NoSessionStatus, Session::NoSessionReason);
}

std::optional<PageReply> NotTheCaller() {
    return Refusal(403, "the request acts for another user");
}

/// Why a page that acts only for its caller refuses a request: no live session, or a request
/// unreadable or naming another player; nothing when it may go on.
template <class Request>
std::optional<PageReply> CallerOnlyRefusal(std::optional<int> caller, const Request &request) {
    if (!caller)
        return NoSession();
    if (!request.error.empty() || request.code != caller)
        return NotTheCaller();
    return std::nullopt;
}

} // namespace

std::optional<int> SessionGuard::Caller(std::string_view token) {
    const auto caller = m_sessions.UserOf(token);
    // The account's state is read from the file on every request, so that the administrator's
    // tool, another process, ends a disabled player's sessions at once.
    if (caller && m_database.AccountDisabled(*caller)) {
        m_sessions.End(token);
        return std::nullopt;
    }
    return caller;
}

std::optional<PageReply> SessionGuard::LoggedIn(std::string_view token) {
    if (!Caller(token))
        return NoSession();
    return std::nullopt;
}

SessionGuard::Seat SessionGuard::SeatOf(std::optional<int> number, int caller) {
    Seat seat;
    if (!number) {
        seat.refusal = Refusal(400, "the request names no game");
        return seat;
    }
    const auto record = m_database.Game(*number);
    if (record && record->white == caller)
        seat.player = 0;
    else if (record && record->black == caller)
        seat.player = 1;
    else
        seat.refusal = Refusal(403, "the caller does not play this game");
    return seat;
}

std::optional<PageReply> SessionGuard::Presence(const PresenceRequest &request,
                                                std::string_view token) {
    if (auto refusal = CallerOnlyRefusal(Caller(token), request))
        return refusal;
    if (request.act == Act::Logoff)
        m_sessions.End(token);
    return std::nullopt;
}

std::optional<PageReply> SessionGuard::Challenges(const ChallengeRequest &request,
                                                  std::string_view token) {
    return CallerOnlyRefusal(Caller(token), request);
}

std::optional<PageReply> SessionGuard::PuzzleRecord(const PuzzleRecordRequest &request,
                                                    std::string_view token) {
    return CallerOnlyRefusal(Caller(token), request);
}

std::optional<PageReply> SessionGuard::Invitations(const std::optional<GamesRequest> &request,
                                                   std::string_view token) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    if (!request)
        return Refusal(400, "unknown act or missing fields");
    switch (request->kind) {
    case GamesRequest::Kind::End:
        // The game window names the loser in txtcod3 when its own player won, so only the
        // game is checked: either player may report its end.
    case GamesRequest::Kind::Cancel:
        return SeatOf(ParseCode(request->first), *caller).refusal;
    case GamesRequest::Kind::Invite:
        return request->first == std::to_string(*caller) ? std::nullopt : NotTheCaller();
    case GamesRequest::Kind::Start:
        return MayTakeStep(request->first, request->second, *caller);
    }
    return Refusal(400, "unknown act or missing fields");
}

std::optional<PageReply> SessionGuard::MayTakeStep(std::string_view game, std::string_view step,
                                                   int caller) {
    const Seat seat = SeatOf(ParseCode(game), caller);
    if (seat.refusal)
        return seat.refusal;
    // Only the invited player (black, player 1) accepts; the steps after it are the inviting
    // player's centre's. Otherwise an inviter could accept its own invitation and have a
    // game recorded against a player who never saw it.
    const bool accepting = step == std::to_string(StartStep::Accepted);
    if (seat.player != (accepting ? 1 : 0))
        return Refusal(403, accepting ? "only the invited player accepts the invitation"
                                      : "only the inviting player takes this step");
    return std::nullopt;
}

std::optional<PageReply> SessionGuard::RelayWrite(const RelayWriteRequest &request,
                                                  std::string_view token) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    if (!request.error.empty())
        return Refusal(400, request.error);
    const Seat seat = SeatOf(request.game, *caller);
    if (seat.refusal)
        return seat.refusal;
    if (RelayLine::WriterOf(request.line) != seat.player)
        return Refusal(403, "the relay line is not written as the caller's player number");
    return std::nullopt;
}

std::optional<PageReply> SessionGuard::RelayRead(const RelayReadRequest &request,
                                                 std::string_view token,
                                                 std::optional<int> *reader) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    if (!request.error.empty())
        return Refusal(400, request.error);
    const Seat seat = SeatOf(request.game, *caller);
    if (!seat.refusal && reader)
        *reader = seat.player;
    return seat.refusal;
}

std::optional<PageReply> SessionGuard::GamePage(const GamePageRequest &request,
                                                std::string_view token, bool txtidIsCaller) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    if (!request.error.empty())
        return Refusal(400, request.error);
    const Seat seat = SeatOf(request.game, *caller);
    if (seat.refusal)
        return seat.refusal;
    // txtid is 1 for white (player 0) and 2 for black (player 1); the page checks its own
    // fields.
    if (txtidIsCaller && (request.side == Side::White) != (seat.player == 0))
        return NotTheCaller();
    return std::nullopt;
}

bool SessionGuard::OpenToSpectators(const GameRecord &record) {
    return m_database.PrivateGame(record.number) == false;
}

std::optional<PageReply> SessionGuard::Watch(const WatchRequest &request, std::string_view token,
                                             std::optional<int> *spectator) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    if (!request.error.empty())
        return Refusal(400, request.error);
    if (request.act != WatchAct::Leave) {
        const auto record = m_database.Game(request.game);
        if (!record)
            return Refusal(404, std::string(WatchRefusal::NoGame));
        // A player reads its game through the players' pages, whose reads start its clock
        // when the opponent's move reaches it.
        if (record->white == *caller || record->black == *caller)
            return Refusal(403, std::string(WatchRefusal::Player));
        if (!OpenToSpectators(*record))
            return Refusal(403, std::string(WatchRefusal::Private));
    }
    *spectator = *caller;
    return std::nullopt;
}
