// The endings as the window tells them, from tests/data/ending-words-cases.json: the page's
// tests read the same cases.
#include "casefile.h"
#include "drawwords.h"
#include "gameending.h"

#include <gtest/gtest.h>
#include <map>

// A case whose "end" name is missing from the map fails at the ASSERT_NE below rather than being
// skipped, so every ending named in the cases file needs an entry here.
TEST(EndingNews, EachEndingInTheWordsThePageSays) {
    static const std::map<QString, GameEnd> ends = {
        {"OwnMate", GameEnd::OwnMate},
        {"OpponentMated", GameEnd::OpponentMated},
        {"OwnResignation", GameEnd::OwnResignation},
        {"OpponentResigned", GameEnd::OpponentResigned},
        {"DrawAcceptedByPlayer", GameEnd::DrawAcceptedByPlayer},
        {"DrawAcceptedByOpponent", GameEnd::DrawAcceptedByOpponent},
        {"DrawnOnTheBoard", GameEnd::DrawnOnTheBoard},
        {"OwnTimeOut", GameEnd::OwnTimeOut},
        {"OpponentTimeOut", GameEnd::OpponentTimeOut},
        {"InterruptedByPlayer", GameEnd::InterruptedByPlayer},
        {"InterruptedByServer", GameEnd::InterruptedByServer},
        {"ResultFromServer", GameEnd::ResultFromServer},
    };
    const QJsonArray cases = CaseList("ending-words-cases.json", "endings");
    // An absent or misnamed "endings" list would give an empty array and a loop with no checks;
    // this turns that into a failure.
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto end = ends.find(c["end"].toString());
        ASSERT_NE(end, ends.end()) << CaseText(c);
        // The case's "white" flag and "detail" text go to NewsOfEnd as they stand, and both the
        // shown text and the clips of the result must match the file.
        const EndingNews news = NewsOfEnd(end->second, c["white"].toBool(), c["detail"].toString());
        EXPECT_EQ(news.text, c["text"].toString()) << CaseText(c);
        EXPECT_EQ(news.clips, c["clips"].toString()) << CaseText(c);
    }
}

TEST(EndingNews, EachDrawOfTheRulesInTheWordsThePageSays) {
    // Same pattern as the endings: each "reason" name in the "draws" list must be a key here, or
    // its case fails.
    static const std::map<QString, DrawReason> reasons = {
        {"Stalemate", DrawReason::Stalemate},
        {"DeadPosition", DrawReason::DeadPosition},
        {"ThreefoldRepetition", DrawReason::ThreefoldRepetition},
        {"FiftyMoves", DrawReason::FiftyMoves},
    };
    const QJsonArray cases = CaseList("ending-words-cases.json", "draws");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto reason = reasons.find(c["reason"].toString());
        ASSERT_NE(reason, reasons.end()) << CaseText(c);
        EXPECT_EQ(DrawWords(reason->second), c["words"].toString()) << CaseText(c);
    }
}
