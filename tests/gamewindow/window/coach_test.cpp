// The coach in the game window, and the strong levels that an outside engine plays.
#include "strengthlevels.h"
#include "windowfixture.h"

#include <QAction>

// The position puts a white rook on D1 and a black queen on D5 with D2 to D4 empty, so the capture
// is the move the coach should find; asking why with Control Shift J before any suggestion only
// gets the prompt to ask with Control J first.
TEST_F(WindowTest, TheCoachSuggestsAMoveAndSaysWhy) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{E8, 'k'}, {D5, 'q'}, {D1, 'R'}, {E1, 'K'}}), true);
    speech.lines.clear();
    Press(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text Peça antes uma sugestão com Control J");
    Press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(speech.lines.last(), "text Pensando na sugestão");
    // The suggestion is said after "Pensando na sugestão", not at once, so the test waits for it
    // instead of reading the last line.
    ASSERT_TRUE(WaitForSaid(speech, "text Sugestão: "));
    EXPECT_TRUE(speech.lines.contains("text Sugestão: torre de D1 toma dama em D5"))
        << speech.lines.join('|').toStdString();
    // Once a suggestion has been made, the same keys give its reason: the move, then what it
    // gains.
    Press(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text torre de D1 toma dama em D5: ganha a dama em D5");
}

// With no outside engine set, the level menu stops at 8, and MenuItem gives something that tests
// false for the strong levels.
TEST_F(WindowTest, WithoutAnOutsideEngineThereAreNoStrongLevels) {
    Open({"0", "0"});
    EXPECT_TRUE(window->MenuItem("8: muito difícil"));
    EXPECT_FALSE(window->MenuItem("9: Forte"));
    EXPECT_FALSE(window->MenuItem("11: Máximo"));
}

TEST_F(WindowTest, StrongLevelsUseTheOutsideEngine) {
    // Setting strongEngine before Open is what makes the strong levels appear in the menu.
    strongEngine = FAKE_UCI;
    Open({"0", "0"});
    ASSERT_TRUE(window->MenuItem("10: Mestre"));
    window->MenuItem("10: Mestre")->trigger();
    EXPECT_EQ(settings["nivel"], "10");
    EXPECT_EQ(speech.lines.last(), "text Nível 10, Mestre");
    EXPECT_TRUE(window->MenuItem("10: Mestre")->isChecked());
    // The coach asks the outside engine too: the fake always answers e2e4.
    speech.lines.clear();
    Press(Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Sugestão: "));
    EXPECT_TRUE(speech.lines.contains("text Sugestão: peão de E2 para E4"));
}

// The failure is counted over two computer replies, to show it is said once for the game and not
// once for each move.
TEST_F(WindowTest, AnOutsideEngineThatFailsIsToldOnceAndTheComputerPlaysOn) {
    strongEngine = QStringLiteral("/nonexistent/stockfish");
    settings["nivel"] = "9";
    settings["pensar"] = "1";
    Open({"0", "0"});
    ASSERT_TRUE(window->MenuItem("9: Forte")->isChecked());
    // Out of the book, so that the engine answers.
    window->xad.SetBookAllowed(false);
    window->xad.PlayMoveText("E2E4");
    // Polls every 20 ms, for at most 30 s, until the computer has replied; the check after the
    // loop fails if no reply came.
    for (int waited = 0; !window->xad.WhiteToMove() && waited < 30000; waited += 20)
        QTest::qWait(20);
    ASSERT_TRUE(window->xad.WhiteToMove());
    window->xad.PlayMoveText("D2D4");
    for (int waited = 0; !window->xad.WhiteToMove() && waited < 30000; waited += 20)
        QTest::qWait(20);
    // Gives any late message time to reach speech.lines before the count.
    QTest::qWait(50);
    EXPECT_EQ(speech.lines.count("text o motor externo não pôde ser iniciado; o computador "
                                 "continua com o próprio motor"),
              1)
        << speech.lines.join('|').toStdString();
}

// Debian's Stockfish itself, when installed: each strong level answers the player's moves
// with no failure said, and the coach takes the queen it is offered.
TEST_F(WindowTest, TheInstalledStockfishPlaysTheStrongLevelsAndCoaches) {
    // An empty path means no installed engine, and the test is skipped rather than failed.
    strongEngine = StrengthLevels::InstalledEngine();
    if (strongEngine.isEmpty())
        GTEST_SKIP() << "Debian's stockfish is not installed";
    settings["pensar"] = "1";
    Open({"0", "0"});
    window->xad.SetBookAllowed(false);
    // White moves that stay legal whatever Black answers.
    const char *const moves[] = {"E2E4", "A2A3", "H2H3"};
    for (int level = StrengthLevels::First; level <= StrengthLevels::Last; ++level) {
        window->MenuItem(QStringLiteral("%1: %2").arg(level).arg(StrengthLevels::Name(level)))
            ->trigger();
        window->xad.PlayMoveText(moves[level - StrengthLevels::First]);
        for (int waited = 0; !window->xad.WhiteToMove() && waited < 30000; waited += 20)
            QTest::qWait(20);
        ASSERT_TRUE(window->xad.WhiteToMove()) << level;
    }
    EXPECT_EQ(window->xad.PartidaTexto().size(), 3);
    for (const QString &line : speech.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("motor externo"))) << line.toStdString();

    // The coach is then checked with the last strong level still chosen.
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{E8, 'k'}, {D5, 'q'}, {D1, 'R'}, {E1, 'K'}}), true);
    speech.lines.clear();
    Press(Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(WaitForSaid(speech, "text Sugestão: "));
    EXPECT_TRUE(speech.lines.contains("text Sugestão: torre de D1 toma dama em D5"))
        << speech.lines.join('|').toStdString();
}
