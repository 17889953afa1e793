// A puzzle's id, by which the window's record, the server's and the page name it: the ids of
// tests/data/puzzle-record-cases.json.
#include "casefile.h"
#include "puzzleid.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(PuzzleId, TheSharedCasesGiveTheirIds) {
    const QJsonArray cases = CaseList("puzzle-record-cases.json", "ids");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        Puzzle puzzle;
        puzzle.fen = c["fen"].toString().toStdString();
        for (const QJsonValue move : c["moves"].toArray())
            puzzle.moves.push_back(move.toString().toStdString());
        EXPECT_EQ(PuzzleId(puzzle), c["id"].toString().toStdString()) << CaseText(c);
    }
}
