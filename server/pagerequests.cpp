#include "pagerequests.h"

#include "relayname.h"
#include "requestbodies.h"
#include "waitingread.h"
#include "wholenumber.h"

#include <algorithm>

namespace {

/// The longest wait text read as a number; anything longer is no wait a client means.
constexpr long long LargestWaitRead = 1000000000;

} // namespace

std::optional<int> ParseWaitSeconds(std::string_view text) {
    const auto seconds = ParseWholeNumber(text, 0, LargestWaitRead);
    if (!seconds)
        return std::nullopt;
    return static_cast<int>(std::min<long long>(*seconds, WaitingRead::MaximumSeconds));
}

PresenceRequest ReadPresenceRequest(std::string_view body) {
    PresenceRequest request;
    // The order with the wait first, as for the relay read.
    FormFields fields = ParseFormBody(body, BodyFields::PingWaiting);
    const bool waiting = fields.Ok();
    if (!waiting)
        fields = ParseFormBody(body, BodyFields::CodeAct);
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    const auto wait = waiting ? ParseWaitSeconds(fields.values[2]) : std::optional(0);
    if (!wait) {
        request.error = "espera is not a number of seconds";
        return request;
    }
    request.code = ParseCode(fields.values[0]);
    request.act = std::move(fields.values[1]);
    request.waitSeconds = *wait;
    return request;
}

RelayWriteRequest ReadRelayWriteRequest(std::string_view body) {
    RelayWriteRequest request;
    FormFields fields = ParseFormBody(body, BodyFields::RelayWrite);
    const auto game = fields.Ok() ? RelayGameNumber(fields.values[0]) : std::nullopt;
    if (!fields.Ok())
        request.error = std::move(fields.error);
    else if (!game)
        request.error = "arq is not a game's relay name";
    else {
        request.game = *game;
        request.line = std::move(fields.values[1]);
    }
    return request;
}

RelayReadRequest ReadRelayReadRequest(std::string_view body) {
    RelayReadRequest request;
    // The wait comes last: a body with it also fits the plain order, its index then running
    // on into the wait, so the longer order is tried first.
    FormFields fields = ParseFormBody(body, BodyFields::RelayReadWaiting);
    const bool waiting = fields.Ok();
    if (!waiting)
        fields = ParseFormBody(body, BodyFields::RelayRead);
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    const auto game = RelayGameNumber(fields.values[0]);
    const auto from = ParseWholeNumber(fields.values[1], 0, MaximumCode);
    const auto wait = waiting ? ParseWaitSeconds(fields.values[2]) : std::optional(0);
    if (!game)
        request.error = "arq is not a game's relay name";
    else if (!from)
        request.error = "indexpos is not a line number";
    else if (!wait)
        request.error = "espera is not a number of seconds";
    else {
        request.game = *game;
        request.from = *from;
        request.waitSeconds = *wait;
    }
    return request;
}

GamePageRequest ReadGamePageRequest(std::string_view body, FieldOrder names) {
    GamePageRequest request;
    FormFields fields = ParseFormBody(body, names);
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    const auto game = RelayGameNumber(fields.values[0]);
    const std::optional<bool> white = WhiteOfSideField(fields.values[1]);
    if (!game || !white) {
        request.error = "txtcod or txtid is not valid";
        return request;
    }
    request.game = *game;
    request.side = *white ? Side::White : Side::Black;
    request.values = std::move(fields.values);
    return request;
}

GamePageRequest ReadPollRequest(std::string_view body) {
    // As with the relay read, the order with the wait is tried first.
    GamePageRequest request = ReadGamePageRequest(body, BodyFields::PollWaiting);
    if (!request.error.empty())
        return ReadGamePageRequest(body, BodyFields::Poll);
    if (const auto wait = ParseWaitSeconds(request.values[3]))
        request.waitSeconds = *wait;
    else
        request.error = "espera is not a number of seconds";
    return request;
}

WatchRequest ReadWatchRequest(std::string_view body) {
    WatchRequest request;
    // As with the relay read, the order with the wait is tried first.
    FormFields fields = ParseFormBody(body, BodyFields::WatchWaiting);
    const bool waiting = fields.Ok();
    if (!waiting)
        fields = ParseFormBody(body, BodyFields::Watch);
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    const auto game = ParseCode(fields.values[0]);
    const std::string &act = fields.values[1];
    const auto from = ParseWholeNumber(fields.values[2], 0, MaximumCode);
    const auto wait = waiting ? ParseWaitSeconds(fields.values[3]) : std::optional(0);
    if (!game)
        request.error = "txtcod is not a game number";
    else if (act != WatchAct::Lines && act != WatchAct::State && act != WatchAct::Leave)
        request.error = "unknown act: a spectator only reads";
    else if (!from)
        request.error = "indexpos is not a line number";
    else if (!wait)
        request.error = "espera is not a number of seconds";
    else {
        request.game = *game;
        request.act = act;
        request.from = *from;
        request.waitSeconds = *wait;
    }
    return request;
}
