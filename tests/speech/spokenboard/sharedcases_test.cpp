// What the board says about squares and moves, from tests/data/square-query-cases.json: the
// page's tests read the same cases.
#include "boardfixture.h"
#include "casefile.h"
#include "moveannouncement.h"
#include "movetext.h"
#include "spokenwords.h"
#include "squarequeries.h"

namespace {

Square SquareNamed(const QJsonValue &name) {
    // A square given in a case file is read as the board reads typed text.
    return ParseSquareText(name.toString());
}

char Letter(const QJsonValue &value) {
    // The piece letter is the first character of the case's string.
    return value.toString().toLatin1().at(0);
}

/// Clips with one blank between each two and none around them.
QString Tidy(const QString &clips) {
    return clips.simplified();
}

} // namespace

TEST(SharedCases, WhatReachesASquareKingsIncluded) {
    // Each case gives a placement and a square; what reaches the square must match the clips,
    // tidied since the file keeps single blanks.
    const QJsonArray cases = CaseList("square-query-cases.json", "reaching");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const std::string placement = Placement(c["placement"].toString().toLatin1().constData());
        EXPECT_EQ(Tidy(PiecesSeeingClips(placement, SquareNamed(c["square"]))),
                  c["clips"].toString())
            << CaseText(c);
    }
}

TEST(SharedCases, SquaresUnderTheCursor) {
    const QJsonArray cases = CaseList("square-query-cases.json", "squares");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const Square square = SquareNamed(c["square"]);
        // A board of 64 blanks with only the case's piece; the square counts from 1, hence the
        // index square - 1.
        std::string position(64, ' ');
        position[square - 1] = Letter(c["piece"]);
        EXPECT_EQ(Tidy(DescribeSquare(position, square, true)), c["clips"].toString())
            << CaseText(c);
        // The same piece and square must also give the case's words for the screen reader.
        EXPECT_EQ(SquareInWords(Letter(c["piece"]), square), c["words"].toString()) << CaseText(c);
    }
}

TEST(SharedCases, MovesInClips) {
    const QJsonArray cases = CaseList("square-query-cases.json", "moves");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        // Moves are described in algebraic mode, and their clips are compared exactly, without
        // tidying.
        const SpokenMove move =
            DescribeMove(Letter(c["moved"]), Letter(c["captured"]), SquareNamed(c["from"]),
                         SquareNamed(c["to"]), modoalgebrico);
        EXPECT_EQ(move.clips, c["clips"].toString()) << CaseText(c);
    }
}

using SharedOpeningCases = BoardTest;

TEST_F(SharedOpeningCases, TheOpeningIsNamedAsThePageNamesIt) {
    const QJsonArray cases = CaseList("opening-name-cases.json", "cases");
    ASSERT_FALSE(cases.isEmpty());
    board->LoadOpeningBook();
    for (const QJsonValue c : cases) {
        const QStringList start =
            c["start"].toString(QString::fromLatin1(StartFen) + " w").split(' ');
        Start(start.value(0).toLatin1().constData(), start.value(1) == QLatin1String("w"));
        for (const QJsonValue move : c["moves"].toArray()) {
            const std::string before = board->Position();
            board->PlayMoveText(move.toString());
            // Each move must change the position, so a move that is not played fails here rather
            // than later as a wrong opening name.
            ASSERT_NE(board->Position(), before) << move.toString().toStdString() << CaseText(c);
        }
        speaker->Clear();
        board->SpeakOpeningName();
        EXPECT_EQ(speaker->Texts(), QStringList({c["words"].toString()})) << CaseText(c);
    }
}
