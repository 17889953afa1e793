#include "gamesrequest.h"

#include "formbody.h"
#include "requestbodies.h"

namespace {

/// An invitation or a start step from fields whose third is the act; nothing for another act.
std::optional<GamesRequest> TwoCodesRequest(std::vector<std::string> &values, std::string clock,
                                            std::string rating = {}) {
    if (values[2] != Act::Invite && values[2] != Act::Start)
        return std::nullopt;
    return GamesRequest{values[2] == Act::Invite ? GamesRequest::Kind::Invite
                                                 : GamesRequest::Kind::Start,
                        std::move(values[0]),
                        std::move(values[1]),
                        std::move(clock),
                        std::move(rating),
                        {}};
}

} // namespace

std::optional<GamesRequest> ParseGamesRequest(std::string_view body) {
    if (auto fields = ParseFormBody(body, BodyFields::GameEnd);
        fields.Ok() && fields.values[3] == Act::End)
        return GamesRequest{GamesRequest::Kind::End,
                            std::move(fields.values[0]),
                            std::move(fields.values[1]),
                            std::move(fields.values[2]),
                            {},
                            {}};
    // An invitation and an acceptance with a time control have the same fields; the rated
    // form comes first, as its time control would otherwise run on into its txtrating.
    static_assert(BodyFields::InviteWithClock == BodyFields::StartWithClock);
    // Only an invitation makes a game private; the private form comes before the rated one,
    // whose txtrating would otherwise run on into its txtprivada.
    if (auto fields = ParseFormBody(body, BodyFields::InvitePrivate);
        fields.Ok() && fields.values[2] == Act::Invite) {
        auto request = TwoCodesRequest(fields.values, fields.values[3], fields.values[4]);
        request->privacy = std::move(fields.values[5]);
        return request;
    }
    if (auto fields = ParseFormBody(body, BodyFields::InviteRated); fields.Ok())
        if (auto request = TwoCodesRequest(fields.values, fields.values[3], fields.values[4]))
            return request;
    if (auto fields = ParseFormBody(body, BodyFields::InviteWithClock); fields.Ok())
        if (auto request = TwoCodesRequest(fields.values, fields.values[3]))
            return request;
    if (auto fields = ParseFormBody(body, BodyFields::TwoCodesAct); fields.Ok())
        if (auto request = TwoCodesRequest(fields.values, {}))
            return request;
    if (auto fields = ParseFormBody(body, BodyFields::CodeAct);
        fields.Ok() && fields.values[1] == Act::Cancel)
        return GamesRequest{
            GamesRequest::Kind::Cancel, std::move(fields.values[0]), {}, {}, {}, {}};
    return std::nullopt;
}
