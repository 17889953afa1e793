#include "windowfixture.h"

#include "chessboardview.h"

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <functional>

TEST_F(WindowTest, MateFromATestPositionEndsTheGame) {
    // White to move mates on the back rank.
    QFile file(QDir(home.path()).filePath("chess.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string position =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    file.write(QByteArray::fromStdString(position) + "\r\n");
    file.close();

    Open({"0", "0"});
    Press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(window->xad.Position(), position);
    speech.lines.clear();
    window->xad.PlayMoveText("A1A8");
    EXPECT_EQ(speech.Said().last(), "mate.wav deitou.wav");
    QTest::qWait(10);
    EXPECT_TRUE(window->st->currentMessage().endsWith(" Mate!"));
    EXPECT_TRUE(window->GameOver());
    EXPECT_TRUE(window->windowTitle().contains("xeque-mate"));
    speech.lines.clear();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(speech.lines, QStringList({"now cair.wav"}));
}

TEST_F(WindowTest, DrawOfferOutOfTurnWaits) {
    Open({"1", "0"});
    ASSERT_FALSE(window->xad.WhiteToMove() == window->xad.PlayBlack());
    window->xad.SetWhiteToMove(true);
    window->MenuItem("Sugerir empate...")->trigger();
    EXPECT_EQ(dialogs.shown, QStringList({"Aguarde: Aguarde sua vez para sugerir o empate!"}));
}

TEST_F(WindowTest, InterruptingAsksThenClosesWithoutMore) {
    Open({"0", "0"});
    window->MenuItem("Interromper a partida...")->trigger();
    EXPECT_TRUE(window->isVisible());
    dialogs.confirmations = {true};
    window->MenuItem("Interromper a partida...")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(WindowTest, NoMatingMaterialEndsTheGame) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    const std::string position = PositionWith({{A8, 'k'}, {B6, 'n'}, {C4, 'R'}, {H1, 'K'}});
    window->xad.StartFromPosition(position, true);
    speech.lines.clear();
    window->xad.PlayMoveText("H1G1");
    EXPECT_FALSE(window->GameOver());
    window->xad.PlayMoveText("B6C4");
    EXPECT_TRUE(speech.lines.contains("say 0 cair.wav semopo.wav"));
    EXPECT_TRUE(window->GameOver());
}

TEST_F(WindowTest, ANewPositionOrAFileClearsWhatTheWindowShowedOfTheLastGame) {
    const std::string mate =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    WriteFile(QDir(home.path()).filePath("chess.txt"), QByteArray::fromStdString(mate) + "\r\n");
    const QString saved = QDir(home.path()).filePath("salvo.xad");

    Open({"0", "0"});
    dialogs.fileNames = {saved};
    window->MenuItem("Salvar...")->trigger(); // a game before its first move
    const std::function<void()> starts[] = {
        [&] { Press(Qt::Key_L, Qt::ControlModifier); },
        [&] {
            dialogs.fileNames = {saved};
            window->MenuItem("Abrir...")->trigger();
        },
    };
    for (const auto &start : starts) {
        Press(Qt::Key_L, Qt::ControlModifier);
        window->xad.PlayMoveText("A1A8");
        QTest::qWait(10);
        ASSERT_TRUE(window->windowTitle().contains("xeque-mate"));
        ASSERT_FALSE(window->st->currentMessage().isEmpty());
        ASSERT_FALSE(window->Memo1->toPlainText().isEmpty());
        ASSERT_EQ(window->view->LastMoveFrom(), A1);
        ASSERT_EQ(window->view->LastMoveTo(), A8);

        now += 5000;
        start();
        QTest::qWait(10);
        EXPECT_EQ(window->windowTitle(), "Zidodi - você joga com as brancas, vez das brancas");
        EXPECT_TRUE(window->st->currentMessage().isEmpty());
        EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(window->view->LastMoveFrom(), None);
        EXPECT_EQ(window->view->LastMoveTo(), None);
        EXPECT_EQ(window->lastMoveTick, now);
    }
}

TEST_F(WindowTest, StalemateIsShownButLeavesTheGameOpen) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{H8, 'k'}, {F7, 'K'}, {G5, 'Q'}}), true);
    window->xad.PlayMoveText("G5G6");
    QTest::qWait(10);
    EXPECT_TRUE(window->st->currentMessage().endsWith(" Mate!"));
    EXPECT_TRUE(window->windowTitle().endsWith(", afogamento"));
    EXPECT_FALSE(window->GameOver());
    speech.lines.clear();
    EXPECT_TRUE(window->close()); // a local game closes without asking, and without "cair.wav"
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(speech.lines.isEmpty());
}

TEST_F(WindowTest, ThreefoldRepetitionSaysDrawAndStopsTheComputer) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    const char *moves[] = {"G1F3", "G8F6", "F3G1", "F6G8", "G1F3", "G8F6", "F3G1"};
    for (const char *move : moves)
        window->xad.PlayMoveText(move);
    window->xad.SetAutoPlay(true);
    speech.lines.clear();
    window->xad.PlayMoveText("F6G8"); // the start position for the third time
    EXPECT_TRUE(speech.lines.contains("say 0 empate.wav"));
    EXPECT_FALSE(window->xad.AutoPlay());
    EXPECT_FALSE(window->GameOver());
    QTest::qWait(10);
    EXPECT_TRUE(window->windowTitle().endsWith(", empate por repetição"));
}
