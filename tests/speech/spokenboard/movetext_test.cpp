/*
 * Tests ParseMoveText and ParseSquareText. ParseMoveText reads a move as four characters, the from
 * square then the to square, whatever the blanks and case. ParseSquareText reads exactly two
 * characters naming one square and returns None for anything else.
 */
#include "boardfixture.h"
#include "movetext.h"

TEST(MoveText, ReadsFourCharactersOfSquaresWhateverTheBlanksAndCase) {
    const struct {
        QString text;
        Square from;
        Square to;
    } cases[] = {
        {QStringLiteral("E2E4"), E2, E4},          {QStringLiteral("e2e4"), E2, E4},
        {QStringLiteral(" e2 \t e4\r\n"), E2, E4}, {QStringLiteral("A8H1"), A8, H1},
        {QStringLiteral("h1a8"), H1, A8},          {QStringLiteral("E1G1"), E1, G1},
    };
    // Every case must parse; ASSERT stops the test before a failed parse is used.
    for (const auto &c : cases) {
        const auto move = ParseMoveText(c.text);
        ASSERT_TRUE(move) << c.text.toStdString();
        EXPECT_EQ(move->from, c.from);
        EXPECT_EQ(move->to, c.to);
    }
}

TEST(MoveText, RefusesEverythingElse) {
    // Refused inputs include separators, ranks or files off the board, reversed letter and digit,
    // a non-ASCII letter, and a string of 65536 characters.
    const QString cases[] = {
        QString(),
        QStringLiteral("E2"),
        QStringLiteral("E2E45"),
        QStringLiteral("E2-E4"),
        QStringLiteral("E9E4"),
        QStringLiteral("E2E0"),
        QStringLiteral("I2E4"),
        QStringLiteral("E2@4"),
        QStringLiteral("!1A5"),
        QStringLiteral("2E4E"),
        QStringLiteral("\u00e92e4"),
        QString(1 << 16, QLatin1Char('A')),
    };
    // Only the first 20 characters are printed, so the long case stays readable.
    for (const QString &text : cases)
        EXPECT_FALSE(ParseMoveText(text)) << text.left(20).toStdString();
}

TEST(MoveText, ReadsASquareOfExactlyTwoCharacters) {
    EXPECT_EQ(ParseSquareText(QStringLiteral("d5")), D5);
    EXPECT_EQ(ParseSquareText(QStringLiteral("H1")), H1);
    // Unlike move text, blanks around a square are not allowed.
    for (const char *text : {"", "d", "d9", "d0", "i5", "!1", " d5", "d5 ", "5d", "d55"})
        EXPECT_EQ(ParseSquareText(QLatin1String(text)), None) << text;
}
