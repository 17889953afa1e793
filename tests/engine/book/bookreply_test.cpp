/*
 * Tests ChooseBookReply, which picks an opening-book move for the computer from the game record,
 * its side and a tick value. The tick plus one, reduced modulo the number of candidate openings,
 * selects one of them. The reply carries the move and the opening name, and either may be absent.
 * A record holds one text per full move, white's move first and black's after a space.
 */
#include "bookreply.h"

#include <gtest/gtest.h>

namespace {

const OpeningBook &Book() {
    // Built once and shared by every test.
    static const OpeningBook book = OpeningBook::BuiltIn();
    return book;
}

// The move counts are passed as given and are not derived from the record.
BookGame ComputerWhite(const QStringList &record, int whiteMoves, int blackMoves) {
    BookGame game;
    game.computerWhite = true;
    game.record = record;
    game.whiteMoves = whiteMoves;
    game.blackMoves = blackMoves;
    return game;
}

BookGame ComputerBlack(const QStringList &record, int whiteMoves, int blackMoves,
                       const QString &lastWhiteMove) {
    BookGame game = ComputerWhite(record, whiteMoves, blackMoves);
    game.computerWhite = false;
    game.lastWhiteMove = lastWhiteMove;
    return game;
}

} // namespace

TEST(BookReply, FirstMoveWithWhiteOpensTheOpeningTheTickPicks) {
    const struct {
        quint32 tick;
        const char16_t *opening;
        const char *move;
    } cases[] = {
        {39, u"Abertura Reti", "G1F3"},     // (39 + 1) mod 41 = 40, the last opening
        {40, u"Abertura Ponziani", "E2E4"}, // (40 + 1) mod 41 = 0, the first
        {12, u"Defesa Húngara", "E2E4"},    // 13
        {0xFFFFFFFFu, u"Sistema Barcza",
         "B1C3"}, // the tick plus one does not wrap: 2^32 mod 41 = 37
    };
    for (const auto &c : cases) {
        // The record is empty, so every opening in the book is a candidate.
        const BookReply reply = ChooseBookReply(Book(), ComputerWhite({}, 0, 0), c.tick);
        ASSERT_TRUE(reply.openingName) << c.tick;
        EXPECT_EQ(*reply.openingName, QString::fromUtf16(c.opening)) << c.tick;
        EXPECT_EQ(reply.move, QLatin1String(c.move)) << c.tick;
    }
}

TEST(BookReply, FirstMoveWithBlackAnswersFromAnOpeningStartingWithWhitesMove) {
    // Only the third and fourth "Mate loco" start with G2G4.
    const BookReply e5 = ChooseBookReply(Book(), ComputerBlack({"G2G4"}, 1, 0, "G2G4"), 1);
    EXPECT_EQ(e5.openingName, QStringLiteral("Mate loco"));
    EXPECT_EQ(e5.move, QStringLiteral("E7E5"));
    const BookReply e6 = ChooseBookReply(Book(), ComputerBlack({"G2G4"}, 1, 0, "G2G4"), 0);
    EXPECT_EQ(e6.move, QStringLiteral("E7E6"));

    // Black's second move comes from the same opening once the record matches its first moves.
    const BookReply mate =
        ChooseBookReply(Book(), ComputerBlack({"G2G4 E7E5", "F2F3"}, 2, 1, "F2F3"), 7);
    EXPECT_EQ(mate.openingName, QStringLiteral("Mate loco"));
    EXPECT_EQ(mate.move, QStringLiteral("D8H4"));
}

TEST(BookReply, FollowsTheOpeningsTheGameBegins) {
    // After 1.e4 e5 2.Nf3 twelve openings go on; the tick picks among them in book order:
    // Ponziani, Greco, Max Lange, ...
    const BookReply reply =
        ChooseBookReply(Book(), ComputerBlack({"E2E4 E7E5", "G1F3"}, 2, 1, "G1F3"), 1);
    ASSERT_TRUE(reply.openingName);
    // Tick 1 gives (1 + 1) mod 12 = 2, the third matching opening.
    EXPECT_EQ(*reply.openingName, QStringLiteral("Ataque Max Lange"));
    EXPECT_EQ(reply.move, QStringLiteral("B8C6"));

    // For white the reply is white's third move, taken from the opening that matches both full
    // moves of the record.
    const BookReply white =
        ChooseBookReply(Book(), ComputerWhite({"G1F3 D7D5", "C2C4 D5D4"}, 2, 2), 5);
    EXPECT_EQ(white.openingName, QStringLiteral("Abertura Reti"));
    EXPECT_EQ(white.move, QStringLiteral("E2E3"));
}

TEST(BookReply, LeavesTheAnswerToTheEngine) {
    const struct {
        const char *label;
        BookGame game;
        bool named;
    } cases[] = {
        {"no opening starts with a2a3", ComputerBlack({"A2A3"}, 1, 0, "A2A3"), false},
        {"no opening matches any more", ComputerBlack({"A2A3 E7E5", "E2E4"}, 2, 1, "E2E4"), false},
        {"Ponziani used up", ComputerBlack({"E2E4 E7E5", "G1F3 B8C6", "C2C3"}, 3, 2, "C2C3"), true},
        {"White's tenth move", ComputerWhite({"E2E4 E7E5"}, 10, 1), false},
        {"a Black-first record", ComputerWhite({"... E7E5", "E2E4 D7D5"}, 1, 2), false},
    };
    for (const auto &c : cases) {
        // No case yields a move. Only the Ponziani case keeps an opening name, because that
        // opening matches the record but has no move left.
        const BookReply reply = ChooseBookReply(Book(), c.game, 3);
        EXPECT_EQ(reply.move, QString()) << c.label;
        EXPECT_EQ(reply.openingName.has_value(), c.named) << c.label;
    }
}

TEST(BookReply, AnEmptyBookOrAnOpeningWithoutMovesGivesNoMove) {
    // An empty book gives neither a move nor a name.
    EXPECT_EQ(ChooseBookReply(OpeningBook(), ComputerWhite({}, 0, 0), 0).move, QString());
    EXPECT_FALSE(ChooseBookReply(OpeningBook(), ComputerBlack({"E2E4"}, 1, 0, "E2E4"), 0)
                     .openingName.has_value());

    // A line starting with "*" opens a new opening and the lines after it are its moves, so "Bare"
    // has none and "Short" holds E2E4.
    const OpeningBook bare = OpeningBook::FromText("*Bare\n*Short\nE2E4\n");
    // Tick 0 gives (0 + 1) mod 2 = 1, the second opening, "Short".
    const BookReply white = ChooseBookReply(bare, ComputerWhite({}, 0, 0), 0);
    EXPECT_EQ(white.openingName, QStringLiteral("Short"));
    EXPECT_EQ(white.move, QStringLiteral("E2E4"));
    // Tick 1 gives index 0, "Bare", which is named but has no move to offer.
    const BookReply none = ChooseBookReply(bare, ComputerWhite({}, 0, 0), 1);
    EXPECT_EQ(none.openingName, QStringLiteral("Bare"));
    EXPECT_EQ(none.move, QString());
    // "Short" starts with E2E4 but has no reply; nothing in the book answers.
    const BookReply black = ChooseBookReply(bare, ComputerBlack({"E2E4"}, 1, 0, "E2E4"), 0);
    EXPECT_EQ(black.move, QString());
}
