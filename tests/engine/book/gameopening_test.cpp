#include "gameopening.h"

#include <gtest/gtest.h>

TEST(GameOpening, TheLongestOpeningTheGameHasPlayedWholeElseWhatItBegins) {
    const OpeningBook book = OpeningBook::BuiltIn();
    const struct {
        QStringList record;
        const char *name;
        QStringList begun;
    } cases[] = {
        {{}, "", {}},
        // Many openings start 1.e4 e5 and none is played whole: no name yet.
        {{"E2E4 E7E5", "G1F3"}, "", {}},
        {{"E2E4 C7C5"}, "", {"Defesa Siciliana"}},
        {{"E2E4 E7E5", "G1F3 B8C6", "C2C3"}, "Abertura Ponziani", {}},
        // Ponziani's three lines stay its name one move on.
        {{"E2E4 E7E5", "G1F3 B8C6", "C2C3 D7D5"}, "Abertura Ponziani", {}},
        // The two knights' defence is whole, and the longer Max Lange not yet.
        {{"E2E4 E7E5", "G1F3 B8C6", "F1C4 G8F6"}, "Defesa dos dois cavalos", {}},
        {{"E2E4 E7E5", "G1F3 B8C6", "F1C4 F8C5", "E1G1 G8F6", "D2D4"}, "Ataque Max Lange", {}},
        {{"A2A3 E7E5"}, "", {}},
        {{"G2G4 E7E5", "F2F3 D8H4"}, "Mate loco", {}},
    };
    for (const auto &c : cases) {
        const GameOpening opening = OpeningOfGame(book, c.record);
        EXPECT_EQ(opening.name, QString::fromUtf8(c.name)) << c.record.join('|').toStdString();
        if (!c.begun.isEmpty())
            EXPECT_EQ(opening.begun, c.begun) << c.record.join('|').toStdString();
    }
    const GameOpening e4e5 = OpeningOfGame(book, {"E2E4 E7E5"});
    EXPECT_TRUE(e4e5.name.isEmpty());
    EXPECT_TRUE(e4e5.begun.contains("Ataque Max Lange"));
    EXPECT_TRUE(e4e5.begun.contains("Abertura Ponziani"));
    EXPECT_EQ(e4e5.begun.count("Abertura Ponziani"), 1);
    EXPECT_TRUE(OpeningOfGame(book, {}).begun.isEmpty());
}
