#pragma once

#include "challengeboard.h"
#include "pagereply.h"

#include <optional>
#include <string>
#include <string_view>

/// A request of the challenge page, read once so that the session check and the page act
/// on the same fields.
struct ChallengeRequest {
    /// The caller's code (txtcod); nothing when it is not a user code.
    std::optional<int> code;
    std::string act;
    /// Post: the time control's wire form and txtrating as they came.
    std::string clock;
    std::string rating;
    /// Accept and Started: the challenge's number as it came.
    std::string challenge;
    /// Why the body cannot be used; empty when it was read.
    std::string error;
};

/// Reads a challenge page's body: the post's fields, the named challenge's, or the bare
/// withdrawal's.
ChallengeRequest ReadChallengeRequest(std::string_view body);

/// "/xadrez/desafios.asp": posting, withdrawing and accepting open challenges, always as
/// the caller (txtcod). An acceptance is answered by the challenge's line with the game it
/// became and the caller's player number; every other success by "OK"; a refusal names its
/// reason (Challenge::Refusal) with status 409, or 400 for a body that cannot be read.
class ChallengePages {
public:
    explicit ChallengePages(ChallengeBoard &board) : m_board(board) {}

    PageReply Act(const ChallengeRequest &request);
    /// The same, from the body.
    PageReply Act(std::string_view body) { return Act(ReadChallengeRequest(body)); }

private:
    ChallengeBoard &m_board;
};
