// Puzzles as the window tells and chooses them, from tests/data/puzzle-cases.json: the page's
// tests read the same cases.
#include "casefile.h"
#include "chessbrd.h"
#include "fen.h"
#include "positionwords.h"
#include "puzzleid.h"
#include "puzzleline.h"
#include "puzzlerating.h"
#include "puzzleset.h"
#include "puzzlestreak.h"
#include "puzzlewords.h"
#include "san.h"
#include "wrongmove.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// When a case's line fails to parse, the failure is recorded and a default Puzzle is returned, so
// the remaining cases still run.
Puzzle Read(const QJsonValue &c) {
    std::string error;
    const std::optional<Puzzle> puzzle =
        ParsePuzzleLine(c["line"].toString().toStdString(), &error);
    EXPECT_TRUE(puzzle) << error;
    return puzzle.value_or(Puzzle{});
}

// The board needs no engine here; only the state loaded from the FEN is used.
BoardState StateOf(const QString &fen) {
    TChessBrd board(TChessBrd::Engine::Without);
    std::string error;
    EXPECT_TRUE(LoadFen(board, fen.toStdString(), &error)) << error;
    return board.State();
}

// Reads a case's move in coordinate form, and an unreadable move fails the test but still yields
// an empty move.
BoardMove MoveOf(const QJsonValue &text) {
    const std::optional<BoardMove> move = ParseCoordinateMove(text.toString().toStdString());
    EXPECT_TRUE(move) << text.toString().toStdString();
    return move.value_or(BoardMove{});
}

/// A record of fixed rating holding the case's outcomes.
class CaseRecord : public PuzzleRecord {
public:
    // The rating is set by each choice case and never changes, because Keep ignores what it is
    // given.
    Glicko2::Rating Rating() const override { return rating; }
    // A puzzle absent from the map has no outcome, as opposed to being solved or failed.
    std::optional<bool> Outcome(const std::string &id) const override {
        const auto found = outcomes.find(id);
        return found == outcomes.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    // Choosing a puzzle must not depend on what gets kept, so outcomes and ratings are discarded.
    void Keep(const std::string &, bool, const Glicko2::Rating &) override {}
    Glicko2::Rating rating;
    std::map<std::string, bool> outcomes;
};

} // namespace

// Each puzzle is played through first: positions[0] and moves[0] are the opponent's opening move
// and positions[1] is what the solver faces. For that reason the hints use moves[1] and the
// solution starts at index 1.
TEST(PuzzleCases, EachPuzzleToldAndNamedAsThePageTellsIt) {
    const QJsonArray cases = CaseList("puzzle-cases.json", "puzzles");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const Puzzle puzzle = Read(c);
        std::string error;
        const std::optional<PuzzleLine> line = PlayPuzzleLine(puzzle.fen, puzzle.moves, &error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(PuzzleId(puzzle), c["id"].toString().toStdString()) << CaseText(c);
        EXPECT_EQ(PuzzleStartWords(line->positions[0], line->moves[0], line->positions[1]),
                  c["start"].toString())
            << CaseText(c);
        EXPECT_EQ(HintPieceWords(line->positions[1], line->moves[1].from),
                  c["hintPiece"].toString())
            << CaseText(c);
        EXPECT_EQ(HintSquareWords(line->moves[1].to), c["hintSquare"].toString()) << CaseText(c);
        EXPECT_EQ(SolutionWords(line->positions, line->moves, 1), c["solution"].toString())
            << CaseText(c);
        EXPECT_EQ(ThemesWords(puzzle.themes), c["themes"].toString()) << CaseText(c);
    }
}

// Only the board part and the side to move of each FEN are put into words.
TEST(PuzzleCases, EachPositionInTheWordsThePageSays) {
    const QJsonArray cases = CaseList("puzzle-cases.json", "positions");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const BoardState state = StateOf(c["fen"].toString());
        EXPECT_EQ(PositionInWords(state.position, state.whiteToMove), c["words"].toString())
            << CaseText(c);
    }
}

// The reasons are written as text in the case file; an unknown name stops the test before
// WrongMoveReasonOf is called.
TEST(PuzzleCases, EachWrongMoveWithThePagesReason) {
    static const std::map<QString, WrongMoveReason> reasons = {
        {"None", WrongMoveReason::None},
        {"AllowsMate", WrongMoveReason::AllowsMate},
        {"NotCheck", WrongMoveReason::NotCheck},
        {"NotMate", WrongMoveReason::NotMate},
        {"LosesQueen", WrongMoveReason::LosesQueen},
    };
    const QJsonArray cases = CaseList("puzzle-cases.json", "wrongMoves");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto reason = reasons.find(c["reason"].toString());
        ASSERT_NE(reason, reasons.end()) << CaseText(c);
        EXPECT_EQ(WrongMoveReasonOf(StateOf(c["fen"].toString()), MoveOf(c["played"]),
                                    MoveOf(c["expected"])),
                  reason->second)
            << CaseText(c);
    }
}

// A case names its earlier outcomes by index into the "puzzles" list, and those are turned into
// ids here. Because at() throws, an index outside the list fails loudly.
TEST(PuzzleCases, EachNextPuzzleAsThePageChoosesIt) {
    std::vector<Puzzle> puzzles;
    for (const QJsonValue c : CaseList("puzzle-cases.json", "puzzles"))
        puzzles.push_back(Read(c));
    const QJsonArray cases = CaseList("puzzle-cases.json", "choices");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        CaseRecord record;
        // Only the rating value is set; the other rating fields keep their defaults.
        record.rating.rating = c["rating"].toDouble();
        for (const QJsonValue outcome : c["outcomes"].toArray())
            record.outcomes[PuzzleId(puzzles.at(
                static_cast<std::size_t>(outcome["puzzle"].toInt())))] = outcome["solved"].toBool();
        const int pick = c["pick"].toInt();
        const std::optional<std::size_t> chosen = ChooseNextPuzzle(
            puzzles, record, c["theme"].toString().toStdString(), [pick](int) { return pick; });
        // A null "chosen" means the page offers no puzzle for this theme and record.
        if (c["chosen"].isNull())
            EXPECT_FALSE(chosen) << CaseText(c);
        else
            EXPECT_EQ(chosen, std::optional<std::size_t>(c["chosen"].toInt())) << CaseText(c);
    }
}

// The streak depends on the count already solved, the theme and the ids already given, with no
// record involved.
TEST(PuzzleCases, EachStreakPuzzleAsThePageChoosesIt) {
    std::vector<Puzzle> puzzles;
    for (const QJsonValue c : CaseList("puzzle-cases.json", "puzzles"))
        puzzles.push_back(Read(c));
    const QJsonArray cases = CaseList("puzzle-cases.json", "streak");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        std::set<std::string> given;
        for (const QJsonValue index : c["given"].toArray())
            given.insert(PuzzleId(puzzles.at(static_cast<std::size_t>(index.toInt()))));
        const int pick = c["pick"].toInt();
        const std::optional<std::size_t> chosen =
            PuzzleStreak::Choose(puzzles, c["solved"].toInt(), c["theme"].toString().toStdString(),
                                 given, [pick](int) { return pick; });
        if (c["chosen"].isNull())
            EXPECT_FALSE(chosen) << CaseText(c);
        else
            EXPECT_EQ(chosen, std::optional<std::size_t>(c["chosen"].toInt())) << CaseText(c);
    }
}

// The words depend on the streak just ended and the best count before it.
TEST(PuzzleCases, EachStreakEndInThePagesWords) {
    const QJsonArray cases = CaseList("puzzle-cases.json", "streakEnds");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases)
        EXPECT_EQ(StreakEndWords(c["count"].toInt(), c["bestBefore"].toInt()),
                  c["words"].toString())
            << CaseText(c);
}

// The error text must match the page's text exactly, not merely be present.
TEST(PuzzleCases, EachDamagedLineRefusedWithThePagesReason) {
    const QJsonArray cases = CaseList("puzzle-cases.json", "damaged");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePuzzleLine(c["line"].toString().toStdString(), &error)) << CaseText(c);
        EXPECT_EQ(QString::fromStdString(error), c["error"].toString()) << CaseText(c);
    }
}
