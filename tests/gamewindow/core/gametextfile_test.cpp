/*
 * Checks the writer and reader of the saved-game text against each other and against exact bytes.
 * The layout is a heading, one line per record line with its move times after a tab, and then the
 * position, with each line ended by CRLF. Round trips cover both colours and a name that is not
 * plain ASCII. Missing times are read back as zeros on their own moves, and each malformed input
 * must be refused with an error message.
 */
#include "gametextfile.h"

#include <gtest/gtest.h>

namespace {

// A 64-character board, one character per square, with spaces for the empty squares; the tests
// reuse it as the position line.
const QString Start =
    QStringLiteral("rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR");

} // namespace

TEST(GameTextFile, WritesHeadingRecordLinesAndPosition) {
    GameText game;
    game.opponentName = QStringLiteral("Computador");
    game.recordLines = {QStringLiteral("E2E4 E7E5")};
    game.moveTimes = {1200, 30};
    game.position = Start;
    // The times go after a tab on the line of the moves they belong to, so the first line carries
    // both 1200 and 30.
    EXPECT_EQ(FormatGameText(game), QByteArray("Voc\xea\tComputador\r\nE2E4 E7E5\t1200 30\r\n") +
                                        Start.toLatin1() + "\r\n");

    // Playing black changes the heading: the opponent's name comes first and time labels follow
    // the tab, while the move lines keep the same shape.
    game.playerBlack = true;
    game.recordLines.append(QStringLiteral("G1F3"));
    game.moveTimes.append(700);
    EXPECT_EQ(
        FormatGameText(game),
        QByteArray("Computador Voc\xea\tTempo  Tempo\r\nE2E4 E7E5\t1200 30\r\nG1F3\t700\r\n") +
            Start.toLatin1() + "\r\n");
}

TEST(GameTextFile, ReadsBackWhatItWrote) {
    for (bool black : {false, true}) {
        GameText game;
        game.playerBlack = black;
        // The accented letters must survive the Latin-1 bytes the writer produces.
        game.opponentName = QStringLiteral("José da Silva");
        game.recordLines = {QStringLiteral("E2E4 E7E5"), QStringLiteral("G1F3")};
        // Three times for three moves across two lines: two on the first line and one on the
        // second.
        game.moveTimes = {10, 20, 30};
        game.position = Start;
        QString error;
        const auto read = ParseGameText(FormatGameText(game), &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->playerBlack, black);
        EXPECT_EQ(read->opponentName, game.opponentName);
        EXPECT_EQ(read->recordLines, game.recordLines);
        EXPECT_EQ(read->moveTimes, game.moveTimes);
        EXPECT_EQ(read->position, Start);
    }
}

TEST(GameTextFile, LaterTimesStayOnTheirMovesAfterALineWithOneTime) {
    // Written for a game whose second time was never taken: the writer leaves it out.
    GameText game;
    game.opponentName = QStringLiteral("Computador");
    game.recordLines = {QStringLiteral("E2E4 E7E5"), QStringLiteral("G1F3 B8C6"),
                        QStringLiteral("F1C4")};
    // Five moves but only one time, so the writer puts 700 on the first line and leaves the other
    // lines with no times.
    game.moveTimes = {700};
    game.position = Start;
    QString error;
    const QByteArray written = FormatGameText(game);
    const auto read = ParseGameText(written, &error);
    ASSERT_TRUE(read) << error.toStdString();
    // Each missing time reads back as 0 in its own move's place rather than shifting later times
    // forward.
    EXPECT_EQ(read->moveTimes, (QList<qint64>{700, 0, 0, 0, 0}));

    const auto edited = ParseGameText(
        "Voc\xea\tComputador\r\nE2E4 E7E5\t700\r\nG1F3 B8C6\t50 60\r\n" + Start.toLatin1() + "\r\n",
        &error);
    ASSERT_TRUE(edited) << error.toStdString();
    // The first line lists one time for two moves, so E7E5 gets 0 and the 50 and 60 stay on G1F3
    // and B8C6 as the third and fourth times.
    EXPECT_EQ(edited->moveTimes, (QList<qint64>{700, 0, 50, 60}));
    // Once written and read, the zero-filled times write out the same bytes again.
    EXPECT_EQ(FormatGameText(*ParseGameText(FormatGameText(*edited), &error)),
              FormatGameText(*edited));
}

TEST(GameTextFile, RefusesWhatItDidNotWrite) {
    const QByteArray position = Start.toLatin1();
    // In order: empty input, non-text bytes, a heading with no position, an unknown heading, a
    // time that is not a number, a move line without times, more times than moves, a short
    // position, and a position with a character that is not a piece.
    const QByteArray cases[] = {
        "",
        "\x03\x00\x00\x00\x01\x00\x00\x00",
        "Voc\xea\tComputador\r\n",
        "Somebody\r\n" + position + "\r\n",
        "Voc\xea\tComputador\r\nE2E4 E7E5\t12 x\r\n" + position + "\r\n",
        "Voc\xea\tComputador\r\nE2E4 E7E5\r\n" + position + "\r\n",
        "Voc\xea\tComputador\r\nE2E4\t1 2 3\r\n" + position + "\r\n",
        "Voc\xea\tComputador\r\nrnbqkbnr\r\n",
        "Voc\xea\tComputador\r\n" + position.left(63) + "X\r\n",
    };
    for (const QByteArray &bytes : cases) {
        QString error;
        EXPECT_FALSE(ParseGameText(bytes, &error)) << bytes.toStdString();
        // A refusal must always say why.
        EXPECT_FALSE(error.isEmpty());
    }
}
