/*
 * Turns a challenge page's form body into a ChallengeRequest, and that request into a reply from
 * the ChallengeBoard. ReadChallengeRequest finds the field layout by trying the post form, then
 * the named form, then the bare withdrawal form, and keeps a parse only when its act fits that
 * form. Act then checks the fields of the act, calls the board as the caller, and turns the
 * board's refusals into status 409 and unreadable fields into status 400.
 */
#include "challengepages.h"

#include "formbody.h"
#include "requestbodies.h"
#include "wholenumber.h"

ChallengeRequest ReadChallengeRequest(std::string_view body) {
    ChallengeRequest request;
    // The act comes second in every form and would run on into a later field, so the
    // longer forms are tried first, each only for its own acts.
    FormFields fields = ParseFormBody(body, Challenge::Fields::Post);
    // A body that parses as the post form but names another act falls through, so it is never
    // handled as a post.
    if (fields.Ok() && fields.values[1] == Challenge::Act::Post) {
        request.clock = fields.values[2];
        request.rating = fields.values[3];
    } else {
        // When the named form also fails or carries another act, the withdrawal form is tried
        // last, and its outcome alone decides the error checked below.
        fields = ParseFormBody(body, Challenge::Fields::Named);
        if (fields.Ok() && (fields.values[1] == Challenge::Act::Accept ||
                            fields.values[1] == Challenge::Act::Started))
            request.challenge = fields.values[2];
        else
            fields = ParseFormBody(body, Challenge::Fields::Withdraw);
    }
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    // The code is read only after the form parsed, so an unreadable form is reported before a bad
    // code.
    request.code = ParseCode(fields.values[0]);
    request.act = fields.values[1];
    if (!request.code)
        request.error = "txtcod is not a user code";
    return request;
}

namespace {

PageReply Answer(const ChallengeBoard::Result &result, std::string body = "OK") {
    // Only a success gets the given body. A refusal always gets status 409 with the board's
    // reason, so Accept's written line reaches the caller only when nothing refused it.
    return result.Ok() ? TextReply(std::move(body)) : Refusal(409, std::string(result.refusal));
}

} // namespace

PageReply ChallengePages::Act(const ChallengeRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    const int caller = *request.code;
    if (request.act == Challenge::Act::Post) {
        const auto control = ParseTimeControl(request.clock);
        if (!control)
            return Refusal(400, "txtrelogio is not a time control");
        if (request.rating != BodyFields::Rated && request.rating != BodyFields::Casual)
            return Refusal(400, "txtrating is neither 1 (rated) nor 0 (casual)");
        return Answer(m_board.Post(caller, *control, request.rating == BodyFields::Rated));
    }
    if (request.act == Challenge::Act::Withdraw)
        return Answer(m_board.Withdraw(caller));
    if (request.act == Challenge::Act::Accept || request.act == Challenge::Act::Started) {
        // A challenge number that is not a whole number within 1..MaximumCode is refused before
        // the board is asked.
        const auto id = ParseWholeNumber(request.challenge, 1, MaximumCode);
        if (!id)
            return Refusal(400, "txtdesafio is not a challenge number");
        if (request.act == Challenge::Act::Started)
            return Answer(m_board.Started(caller, *id));
        const ChallengeBoard::Result result = m_board.Accept(caller, *id);
        return Answer(result, Challenge::Write(result.line));
    }
    return Refusal(400, "unknown act");
}
