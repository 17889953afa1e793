#include "puzzlepages.h"

#include "formbody.h"
#include "outcomereply.h"
#include "puzzlestanding.h"
#include "puzzlestore.h"
#include "ratingrules.h"
#include "wholenumber.h"

#include <cmath>

namespace {

/// The longest body read: the longer form with a ten-digit code is under 70 bytes.
constexpr std::size_t MaximumBodyLength = 128;

/// The standing of `record` at `nowMs`: its deviation grown since its last change, as a game
/// rating's is when it is read.
PageReply StandingReply(const StoredPuzzleRecord &record, long long nowMs) {
    const Glicko2::Rating rating = RatingRules::RatingAt(record.rating, record.updatedMs, nowMs);
    PuzzleStanding::Standing standing;
    standing.rating = static_cast<int>(std::lround(rating.rating));
    standing.deviation = static_cast<int>(std::lround(rating.deviation));
    // Provisional as a game rating is: the players hear the one word for both.
    standing.provisional = RatingRules::Provisional(rating);
    standing.outcomes = record.outcomes;
    return TextReply(PuzzleStanding::Write(standing));
}

} // namespace

PuzzleRecordRequest ReadPuzzleRecordRequest(std::string_view body) {
    PuzzleRecordRequest request;
    if (body.size() > MaximumBodyLength) {
        request.error = "the body is longer than a puzzle record request";
        return request;
    }
    // The act comes second in both forms and would run on into a later field, so the longer
    // form is tried first, only for its own act.
    FormFields fields = ParseFormBody(body, PuzzleStanding::Fields::Keep);
    if (fields.Ok() && fields.values[1] == PuzzleStanding::Act::Keep) {
        request.puzzle = fields.values[2];
        const std::string &outcome = fields.values[3];
        if (!PuzzleStanding::IsPuzzleId(request.puzzle))
            request.error = "txtexercicio is not a puzzle's id";
        else if (outcome != PuzzleStanding::Solved && outcome != PuzzleStanding::Failed)
            request.error = "txtresolvido is neither 1 (solved) nor 0 (failed)";
    } else {
        fields = ParseFormBody(body, PuzzleStanding::Fields::Read);
        if (fields.Ok() && fields.values[1] != PuzzleStanding::Act::Read)
            fields.error = "unknown act";
    }
    if (!fields.Ok()) {
        request.error = std::move(fields.error);
        return request;
    }
    request.code = ParseCode(fields.values[0]);
    request.act = fields.values[1];
    request.solved =
        request.act == PuzzleStanding::Act::Keep && fields.values[3] == PuzzleStanding::Solved;
    if (!request.code && request.error.empty())
        request.error = "txtcod is not a user code";
    return request;
}

PageReply PuzzlePages::Act(const PuzzleRecordRequest &request) {
    if (!request.error.empty())
        return Refusal(400, request.error);
    const int caller = *request.code;
    const long long now = m_nowMs();
    std::optional<StoredPuzzleRecord> record;
    if (request.act == PuzzleStanding::Act::Read) {
        if (!m_allowance.Take(caller, PuzzleAllowance::Kind::Read))
            return Refusal(429, std::string(PuzzleStanding::Refusal::TooManyReads));
        record = m_database.WithConnection([&](SqliteConnection &connection) {
            return PuzzleStore::RecordOf(connection, caller);
        });
    } else {
        // Counted before the file is looked at, so a flood of invented ids is held too.
        if (!m_allowance.Take(caller, PuzzleAllowance::Kind::Outcome))
            return Refusal(429, std::string(PuzzleStanding::Refusal::TooMany));
        const auto difficulty = m_book.Difficulty(request.puzzle);
        if (!difficulty)
            return Refusal(404, std::string(PuzzleStanding::Refusal::UnknownPuzzle));
        record = m_database.WithConnection([&](SqliteConnection &connection) {
            return PuzzleStore::Keep(connection, caller, request.puzzle, request.solved,
                                     *difficulty, now);
        });
    }
    return record ? StandingReply(*record, now) : OutcomeReply(GameDatabase::Outcome::Failed);
}
