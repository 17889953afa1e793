#include "pagerequests.h"

#include "challengeline.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "waitingread.h"
#include "wholenumber.h"

#include <algorithm>

namespace {

/// The longest wait text read as a number; anything longer is no wait a client means.
constexpr long long LargestWaitRead = 1000000000;

/// Reads a body whose last field may be the wait. The wait comes last: a body with it also
/// fits the plain order, its last value running on into the wait, so the longer order is
/// tried first; `waiting` says whether it fitted.
FormFields ParseWithOptionalWait(std::string_view body, FieldOrder withWait, FieldOrder plain,
                                 bool &waiting) {
    FormFields fields = ParseFormBody(body, withWait);
    waiting = fields.Ok();
    return waiting ? fields : ParseFormBody(body, plain);
}

} // namespace

std::optional<int> ParseWaitSeconds(std::string_view text) {
    const auto seconds = ParseWholeNumber(text, 0, LargestWaitRead);
    if (!seconds)
        return std::nullopt;
    return static_cast<int>(std::min<long long>(*seconds, WaitingRead::MaximumSeconds));
}

PresenceRequest ReadPresenceRequest(std::string_view body) {
    PresenceRequest request;
    // The ask for challenges is taken off first: the fields below then read as ever.
    std::string rest(body);
    request.challenges = Challenge::TakeAsk(rest);
    body = rest;
    // Each optional field comes after the ones before it, and a body with more fields also
    // fits a shorter order (its last value running on), so the longest orders are tried first.
    struct Order {
        FieldOrder names;
        bool waiting;
        bool speed;
    };
    const Order orders[] = {{BodyFields::PingWaitingClass, true, true},
                            {BodyFields::PingWaiting, true, false},
                            {BodyFields::PingClass, false, true},
                            {BodyFields::CodeAct, false, false}};
    FormFields fields;
    const Order *read = nullptr;
    for (const Order &order : orders) {
        fields = ParseFormBody(body, order.names);
        if (fields.Ok()) {
            read = &order;
            break;
        }
    }
    if (!read) {
        request.error = std::move(fields.error);
        return request;
    }
    const auto wait = read->waiting ? ParseWaitSeconds(fields.values[2]) : std::optional(0);
    if (!wait) {
        request.error = "espera is not a number of seconds";
        return request;
    }
    if (read->speed) {
        request.speed = SpeedClassing::SpeedClassOfKey(fields.values.back());
        if (!request.speed) {
            request.error = "txtclasse is not a speed class (blitz, rapida or classica)";
            return request;
        }
    }
    request.code = ParseCode(fields.values[0]);
    request.act = std::move(fields.values[1]);
    request.waitSeconds = *wait;
    return request;
}

RelayWriteRequest ReadRelayWriteRequest(std::string_view body) {
    RelayWriteRequest request;
    // The takeback field comes last: a body with it also fits the plain order, its line then
    // running on into the field, so the longer order is tried first.
    FormFields fields = ParseFormBody(body, BodyFields::RelayWriteTakeback);
    request.understandsTakeback =
        fields.Ok() && fields.values[2] == RelayLine::UnderstandsTakebackValue;
    if (!fields.Ok())
        fields = ParseFormBody(body, BodyFields::RelayWrite);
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
    bool waiting = false;
    FormFields fields =
        ParseWithOptionalWait(body, BodyFields::RelayReadWaiting, BodyFields::RelayRead, waiting);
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
    bool waiting = false;
    FormFields fields =
        ParseWithOptionalWait(body, BodyFields::WatchWaiting, BodyFields::Watch, waiting);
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
