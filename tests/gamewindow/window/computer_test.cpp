/*
 * Tests of the computer's level, thinking budget, speech rate and the question whether it is
 * thinking. Each test stores values in settings before Open, then checks what the window reads
 * from them and what its menu items change, store and say.
 */
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

// Level 6 searches to depth 6; with no "pensar" stored, the budget is 5000 ms.
TEST_F(WindowTest, TheComputerLevelIsStoredAndSaid) {
    settings["nivel"] = "6";
    Open({"0", "0"});
    EXPECT_EQ(window->xad.SearchDepth(), 6);
    EXPECT_TRUE(window->MenuItem("6: difícil")->isChecked());
    EXPECT_EQ(window->xad.ThinkingBudget(), 5000);

    window->MenuItem("3: razoável")->trigger();
    EXPECT_EQ(window->xad.SearchDepth(), 3);
    EXPECT_EQ(settings["nivel"], "3");
    EXPECT_TRUE(window->MenuItem("3: razoável")->isChecked());
    EXPECT_FALSE(window->MenuItem("6: difícil")->isChecked());
    EXPECT_EQ(speech.lines.last(), "text Nível 3, razoável");
}

// An out-of-range level and a negative budget fall back to depth 1 and 5000 ms.
TEST_F(WindowTest, JunkComputerSettingsGiveTheDefaults) {
    settings["nivel"] = "99";
    settings["pensar"] = "-4";
    Open({"0", "0"});
    EXPECT_EQ(window->xad.SearchDepth(), 1);
    EXPECT_TRUE(window->MenuItem("1: muito fácil")->isChecked());
    EXPECT_EQ(window->xad.ThinkingBudget(), 5000);
}

TEST_F(WindowTest, ThePlayerCanAskWhetherTheComputerIsThinking) {
    settings["nivel"] = "8";
    settings["pensar"] = "1";
    Open({"0", "0"});
    window->MenuItem("O computador está pensando?")->trigger();
    EXPECT_EQ(speech.lines.last(), "text O computador não está pensando");

    // Black to move in a sharp middlegame out of the book: the computer searches to depth 8
    // until its one second is spent.
    QGuiApplication::clipboard()->setText(
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1");
    window->MenuItem("Colar posição (FEN)")->trigger();
    // The search runs on the computer's thread, so the test polls for up to 5 s until it has
    // started.
    for (int waited = 0; !window->xad.Thinking() && waited < 5000; waited += 10)
        QTest::qWait(10);
    ASSERT_TRUE(window->xad.Thinking());
    // Advancing the fixture's clock by 3000 ms makes the answer say 3 seconds without waiting that
    // long.
    now += 3000;
    window->MenuItem("O computador está pensando?")->trigger();
    EXPECT_EQ(speech.lines.last(), "text O computador está pensando há 3 segundos");

    for (int waited = 0; !window->xad.WhiteToMove() && waited < 30000; waited += 20)
        QTest::qWait(20);
    EXPECT_TRUE(window->xad.WhiteToMove()); // the budget ended the search with a move
    // One entry: Black's single reply from the pasted position.
    EXPECT_EQ(window->xad.PartidaTexto().size(), 1);
}

// The stored value is not the rate itself: "2" plays at 1.5, and choosing "2 vezes" stores "4".
TEST_F(WindowTest, TheSpeechRateIsStoredSaidAndApplied) {
    settings["velocidade"] = "2";
    Open({"0", "0"});
    EXPECT_EQ(speech.tempos, QList<double>({1.5}));
    EXPECT_TRUE(window->MenuItem("1,5 vezes")->isChecked());

    window->MenuItem("2 vezes")->trigger();
    EXPECT_EQ(speech.tempos.last(), 2.0);
    EXPECT_EQ(settings["velocidade"], "4");
    EXPECT_EQ(speech.lines.last(), "text Velocidade 2 vezes");
    window->MenuItem("normal")->trigger();
    EXPECT_EQ(speech.tempos.last(), 1.0);
}

// Level 0 searches to depth 1, like level 1, yet it is stored as "0" and checked as its own item.
TEST_F(WindowTest, TheBeginnerLevelIsBelowTheFirst) {
    Open({"0", "0"});
    ASSERT_TRUE(window->MenuItem("0: iniciante"));
    window->MenuItem("0: iniciante")->trigger();
    EXPECT_EQ(window->xad.SearchDepth(), 1);
    EXPECT_EQ(settings["nivel"], "0");
    EXPECT_TRUE(window->MenuItem("0: iniciante")->isChecked());
    EXPECT_FALSE(window->MenuItem("1: muito fácil")->isChecked());
    EXPECT_EQ(speech.lines.last(), "text Nível 0, iniciante");
}
