#pragma once

#include "gamedatabase.h"
#include "pagereply.h"
#include "puzzleallowance.h"
#include "puzzlebook.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// A request of the puzzle record page, read once so that the session check and the page act
/// on the same fields.
struct PuzzleRecordRequest {
    /// The caller's code (txtcod); nothing when it is not a user code.
    std::optional<int> code;
    std::string act;
    /// Keep: the puzzle's id and the outcome.
    std::string puzzle;
    bool solved = false;
    /// Why the body cannot be used; empty when it was read.
    std::string error;
};

/// Reads a puzzle record body (PuzzleStanding's two forms); anything else, an unknown act or
/// a longer body included, is an error.
PuzzleRecordRequest ReadPuzzleRecordRequest(std::string_view body);

/// "/xadrez/exercicios.asp": a logged-in player's puzzle rating and outcomes, always the
/// caller's own (txtcod, checked by the session guard). The rating is computed here, against
/// the difficulty the server's puzzle file gives, by the programs' one rule: only a puzzle's
/// first outcome moves it. Both acts answer the standing (PuzzleStanding::Write); a refusal
/// names its reason: 400 an unreadable body, 404 a puzzle the file does not hold, 429 more
/// outcomes, or more reads, in a minute than PuzzleAllowance lets through.
class PuzzlePages {
public:
    /// `nowMs` gives the time of day in milliseconds, kept with each outcome.
    PuzzlePages(GameDatabase &database, const PuzzleBook &book, PuzzleAllowance &allowance,
                std::function<long long()> nowMs)
        : m_database(database), m_book(book), m_allowance(allowance), m_nowMs(std::move(nowMs)) {}

    PageReply Act(const PuzzleRecordRequest &request);
    /// The same, from the body.
    PageReply Act(std::string_view body) { return Act(ReadPuzzleRecordRequest(body)); }

private:
    GameDatabase &m_database;
    const PuzzleBook &m_book;
    PuzzleAllowance &m_allowance;
    std::function<long long()> m_nowMs;
};
