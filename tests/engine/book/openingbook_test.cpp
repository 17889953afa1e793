/*
 * Checks the opening book in four areas: the contents of the built-in book, parsing of "*"-headed
 * text into names and move lines, the cap on how many openings are kept, and Matches, which tests
 * a game record against one opening. Every check reads the book through Count, Openings and
 * Matches, and builds books only through BuiltIn and FromText.
 */
#include "openingbook.h"

#include <gtest/gtest.h>

// The built-in book lists "Mate loco" as four separate entries, so a name can repeat. No built-in
// opening has fewer than two or more than five move lines.
TEST(OpeningBook, BuiltInBookHoldsTheFortyOneOpenings) {
    const OpeningBook book = OpeningBook::BuiltIn();
    ASSERT_EQ(book.Count(), 41);
    const BookOpening &first = book.Openings().first();
    EXPECT_EQ(first.name, QStringLiteral("Abertura Ponziani"));
    EXPECT_EQ(first.moveLines, QStringList({"E2E4 E7E5", "G1F3 B8C6", "C2C3"}));
    EXPECT_EQ(book.Openings()[1].name, QStringLiteral("Gambito Nórdico"));
    // The eighth opening's second line keeps its trailing space, so built-in move lines are stored
    // as written and not trimmed.
    EXPECT_EQ(book.Openings()[7].moveLines[1], QStringLiteral("D2D4 E5D4 "));
    EXPECT_EQ(book.Openings().last().name, QStringLiteral("Abertura Reti"));
    EXPECT_EQ(book.Openings().last().moveLines, QStringList({"G1F3 D7D5", "C2C4 D5D4", "E2E3"}));
    int mateLoco = 0;
    for (const BookOpening &opening : book.Openings()) {
        EXPECT_GE(opening.moveLines.size(), 2) << opening.name.toStdString();
        EXPECT_LE(opening.moveLines.size(), 5) << opening.name.toStdString();
        mateLoco += opening.name == QStringLiteral("Mate loco");
    }
    EXPECT_EQ(mateLoco, 4);
}

// Several parsing rules are traced here. "stray line" comes before any "*" header and is dropped.
// Blank lines are skipped, with or without "\r". The "\r\n" endings are removed, but the trailing
// space in "D2D4 D7D5 " is kept. A bare "*" still makes an opening, with an empty name and no
// lines.
TEST(OpeningBook, ReadsNamesAndMoveLinesSkippingWhatBelongsToNoOpening) {
    const OpeningBook book = OpeningBook::FromText(
        "stray line\r\n\r\n*First\r\nE2E4 E7E5\r\n\r\nG1F3\r\n*\n*Third\nD2D4 D7D5 \n");
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Openings()[0].name, QStringLiteral("First"));
    EXPECT_EQ(book.Openings()[0].moveLines, QStringList({"E2E4 E7E5", "G1F3"}));
    EXPECT_EQ(book.Openings()[1].name, QString());
    EXPECT_TRUE(book.Openings()[1].moveLines.isEmpty());
    EXPECT_EQ(book.Openings()[2].moveLines, QStringList({"D2D4 D7D5 "}));
    EXPECT_EQ(OpeningBook::FromText(QString()).Count(), 0);
}

// The text holds 1005 openings, numbered 0 to 1004. The last one kept is "Opening 999", so the
// first MaxOpenings are kept and the rest are dropped.
TEST(OpeningBook, KeepsNoMoreThanAThousandOpenings) {
    QString text;
    for (int i = 0; i < 1005; ++i)
        text += QStringLiteral("*Opening %1\nE2E4 E7E5\n").arg(i);
    const OpeningBook book = OpeningBook::FromText(text);
    EXPECT_EQ(book.Count(), OpeningBook::MaxOpenings);
    EXPECT_EQ(book.Openings().last().name, QStringLiteral("Opening 999"));
}

// Matches compares the record with the opening's lines one by one. The last line of the record may
// be a prefix of the book line: "G1F3" matches "G1F3 B8C6". The record fails if it runs past the
// book, as "C2C3 G8F6" against "C2C3" and the extra "D2D4" line show. "D2D4 E5D4" still matches
// the stored "D2D4 E5D4 ".
TEST(OpeningBook, MatchesTheGameSoFarAgainstAnOpening) {
    const OpeningBook book = OpeningBook::FromText("*Ponziani\nE2E4 E7E5\nG1F3 B8C6\nC2C3\n"
                                                   "*Centro\nE2E4 E7E5\nD2D4 E5D4 \nD1D4 B8C6\n");
    const struct {
        QStringList record;
        bool ponziani;
        bool centro;
    } cases[] = {
        {{}, true, true},
        {{"E2E4"}, true, true},
        {{"E2E4 E7E5"}, true, true},
        {{"E2E4 E7E6"}, false, false},
        {{"E2E4 E7E5", "G1F3"}, true, false},
        {{"E2E4 E7E5", "D2D4 E5D4"}, false, true},
        {{"E2E4 E7E5", "G1F3 B8C6", "C2C3"}, true, false},
        {{"E2E4 E7E5", "G1F3 B8C6", "C2C3 G8F6"}, false, false},
        {{"E2E4 E7E5", "G1F3 B8C6", "C2C3", "D2D4"}, false, false},
        {{"A2A3"}, false, false},
        {{"... E7E5"}, false, false},
    };
    for (const auto &c : cases) {
        const std::string label = c.record.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(book.Matches(0, c.record), c.ponziani) << label;
        EXPECT_EQ(book.Matches(1, c.record), c.centro) << label;
    }
    // An empty record matches any opening that exists, but an index outside 0..Count()-1 gives
    // false.
    EXPECT_FALSE(book.Matches(-1, {}));
    EXPECT_FALSE(book.Matches(2, {}));
}
