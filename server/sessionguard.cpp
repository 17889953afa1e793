#include "sessionguard.h"

#include "formbody.h"
#include "gamesrequest.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "session.h"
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

SessionGuard::Seat SessionGuard::SeatOf(std::string_view game, bool relayName, int caller) {
    Seat seat;
    const auto number = relayName ? RelayGameNumber(game) : ParseCode(game);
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

std::optional<PageReply> SessionGuard::Presence(std::string_view body, std::string_view token) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    const FormFields fields = ParseFormBody(body, BodyFields::CodeAct);
    if (!fields.Ok() || fields.values[0] != std::to_string(*caller))
        return NotTheCaller();
    if (fields.values[1] == Act::Logoff)
        m_sessions.End(token);
    return std::nullopt;
}

std::optional<PageReply> SessionGuard::Invitations(std::string_view body, std::string_view token) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    const auto request = ParseGamesRequest(body);
    if (!request)
        return Refusal(400, "unknown act or missing fields");
    switch (request->kind) {
    case GamesRequest::Kind::End:
        // The game window names the loser in txtcod3 when its own player won, so only the
        // game is checked: either player may report its end.
    case GamesRequest::Kind::Cancel:
        return SeatOf(request->first, false, *caller).refusal;
    case GamesRequest::Kind::Invite:
        return request->first == std::to_string(*caller) ? std::nullopt : NotTheCaller();
    case GamesRequest::Kind::Start:
        return MayTakeStep(request->first, request->second, *caller);
    }
    return Refusal(400, "unknown act or missing fields");
}

std::optional<PageReply> SessionGuard::MayTakeStep(std::string_view game, std::string_view step,
                                                   int caller) {
    const Seat seat = SeatOf(game, false, caller);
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

std::optional<PageReply> SessionGuard::RelayWrite(std::string_view body, std::string_view token) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    const FormFields fields = ParseFormBody(body, BodyFields::RelayWrite);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const Seat seat = SeatOf(fields.values[0], true, *caller);
    if (seat.refusal)
        return seat.refusal;
    if (RelayLine::WriterOf(fields.values[1]) != seat.player)
        return Refusal(403, "the relay line is not written as the caller's player number");
    return std::nullopt;
}

std::optional<PageReply> SessionGuard::RelayRead(std::string_view body, std::string_view token,
                                                 std::optional<int> *reader) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    const FormFields fields = ParseFormBody(body, BodyFields::RelayRead);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const Seat seat = SeatOf(fields.values[0], true, *caller);
    if (!seat.refusal && reader)
        *reader = seat.player;
    return seat.refusal;
}

std::optional<PageReply> SessionGuard::GamePage(std::string_view body, std::string_view token,
                                                bool txtidIsCaller) {
    const auto caller = Caller(token);
    if (!caller)
        return NoSession();
    // Only the first two fields are read here; whatever follows ends up in txtid.
    const FormFields fields = ParseFormBody(body, BodyFields::GamePage);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    const Seat seat = SeatOf(fields.values[0], true, *caller);
    if (seat.refusal)
        return seat.refusal;
    // txtid is 1 for white (player 0) and 2 for black (player 1); the page's own fields
    // follow it, and the page checks them.
    const std::string_view side = std::string_view(fields.values[1]).substr(0, 1);
    if (txtidIsCaller && side != SideField(seat.player == 0))
        return NotTheCaller();
    return std::nullopt;
}
