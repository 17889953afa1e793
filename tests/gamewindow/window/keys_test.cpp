/*
 * Tests the window's keyboard use: typing moves in the F2 field, the F3 go-to-square field, cursor
 * keys with Space to pick up and drop pieces, the F8 piece lists, the F11 opening name, the About
 * item and the pawn promotion list. Tests that use OpenWithClipQueue play clips one at a time.
 * There, clipQueue->EndClip ends the clip that is sounding, clipQueue->steps holds actions the
 * queue runs while a clip sounds, and QueueEvents gives the order in which clips were played. The
 * promotion list waits inside PlayMoveText, so keys for it are sent from timers that fire during
 * that wait.
 */
#include "windowfixture.h"

#include "abouttext.h"
#include "chessboardview.h"
#include "editlabel.h"
#include "promotionlist.h"

#include <QAction>

#include <QPlainTextEdit>
#include <QStatusBar>

// The move is played when the fourth character is typed, with no Enter. The field stays open and
// empty for the next move. F3 does not open the go-to field over it, and Escape closes it.
TEST_F(WindowTest, ATypedMoveIsPlayedAtTheFourthCharacter) {
    Open({"0", "0"});
    speech.lines.clear();
    Press(Qt::Key_F2);
    EXPECT_TRUE(window->txtcom->Active());
    EXPECT_EQ(speech.Said().value(0), "textoon.wav dgtjogo.wav");
    Type("e2e4");
    // There is one echo for each typed character, four in all, and the move is played right after
    // the last one.
    EXPECT_EQ(speech.echoes, QStringList({"le", "l2", "le", "l4"}));
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');
    EXPECT_TRUE(speech.Said().contains("jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"));
    EXPECT_TRUE(window->txtcom->Active());
    EXPECT_TRUE(window->txtcom->Text().isEmpty());
    // The computer answers from its book.
    EXPECT_TRUE(window->xad.WhiteToMove());

    Press(Qt::Key_F3);
    EXPECT_FALSE(window->txtgo->Active());
    // The move field's own prompt is said again, showing that F3 left the move field in charge.
    EXPECT_EQ(speech.Said().last(), "textoon.wav dgtjogo.wav");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(window->txtcom->Active());
    EXPECT_EQ(speech.Said().last(), "textooff.wav");
}

// The go-to field moves the cursor (RealPosition) to d5 on Return. Up then moves it one rank to
// d6, and the colour of each square is spoken with it.
TEST_F(WindowTest, GoToSquareAndCursorKeysSpeakSquares) {
    Open({"0", "0"});
    speech.lines.clear();
    Press(Qt::Key_F3);
    EXPECT_EQ(speech.Said().value(0), "irpara.wav");
    Type("d5");
    Press(Qt::Key_Return);
    EXPECT_FALSE(window->txtgo->Active());
    EXPECT_EQ(window->xad.RealPosition(), D5);
    EXPECT_EQ(speech.Said().last(), "D5.wav branco.wav  ");
    Press(Qt::Key_Up);
    EXPECT_EQ(speech.Said().last(), "D6.wav preto.wav  ");
}

TEST_F(WindowTest, PickingUpAndDroppingIsAnnounced) {
    Open({"0", "0"});
    speech.lines.clear();
    // The cursor starts on e2, so two Ups reach e4. The two Spaces pick up the pawn and drop it
    // there as a move.
    Press(Qt::Key_Space);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    Press(Qt::Key_Space);
    EXPECT_TRUE(speech.Said().contains("jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"));
    QTest::qWait(10);
    // The record pane starts with the move just played, followed by a space.
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("E2E4 "));
    EXPECT_FALSE(window->st->currentMessage().isEmpty());
}

// These keys are bound to menu items that are disabled in this state, so nothing is said and the
// board is unchanged.
TEST_F(WindowTest, DisabledMenuShortcutsDoNothing) {
    Open({"0", "0"});
    const std::string position = window->xad.Position();
    speech.lines.clear();
    Press(Qt::Key_Insert);
    Press(Qt::Key_Delete);
    Press(Qt::Key_F9);
    Press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(speech.lines.isEmpty());
    EXPECT_EQ(window->xad.Position(), position);
}

TEST_F(WindowTest, PiecesListsAndTheOpeningName) {
    Open({"0", "0"});
    TChess::SetSpeechMuted(true);
    speech.lines.clear();
    Press(Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_EQ(speech.Said().size(), 1);
    // Shift+F8 and F8 each produce one spoken line listing pieces, the first starting from a8 and
    // the second from a2.
    EXPECT_TRUE(speech.Said()[0].startsWith("tp.wav A8.wav"));
    Press(Qt::Key_F8);
    EXPECT_TRUE(speech.Said()[1].startsWith("pb.wav A2.wav"));

    // F11 names the opening the moves so far belong to, whichever the book chose to play.
    window->xad.SetAutoPlay(false);
    const struct {
        const char *move;
        const char *words;
    } steps[] = {
        {nullptr, "Nenhum lance jogado: a abertura ainda não começou"},
        {"E2E4", "Nenhuma abertura completa ainda: estes lances começam 22 aberturas"},
        {"E7E5", "Nenhuma abertura completa ainda: estes lances começam 18 aberturas"},
        {"G1F3", "Nenhuma abertura completa ainda: estes lances começam 12 aberturas"},
        {"B8C6", "Nenhuma abertura completa ainda: estes lances começam 7 aberturas"},
        {"C2C3", "Abertura Ponziani"},
    };
    for (const auto &step : steps) {
        if (step.move)
            window->xad.PlayMoveText(step.move);
        speech.lines.clear();
        Press(Qt::Key_F11);
        EXPECT_EQ(speech.lines,
                  QStringList({QStringLiteral("text ") + QString::fromUtf8(step.words)}))
            << (step.move ? step.move : "start");
    }
}

TEST_F(WindowTest, SobreSaysTheProgramItsVersionLicenceAndSource) {
    Open({"0", "0"});
    speech.lines.clear();
    window->MenuItem("Sobre")->trigger();
    // The words themselves are the centre's test's; here, the game window names itself.
    const QString about = AboutText("ktchess, a janela de jogo");
    EXPECT_TRUE(about.contains("GPL-3.0-or-later"));
    // The dialog and the speech carry the same text, which must include the licence identifier.
    EXPECT_EQ(dialogs.shown, QStringList({"Sobre: " + about}));
    EXPECT_EQ(speech.lines, QStringList({"text " + about}));
}

// Escape keeps the queen. Three Downs reach the knight, the fourth and last entry, and a fourth
// Down stays on it. The offered entries are checked in order, and Black's pawn then promotes to a
// knight ('n') with no list shown.
TEST_F(WindowTest, PromotionListForThePlayersPawnOnly) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    const std::string position = PositionWith({{A8, 'k'}, {D4, 'K'}, {B7, 'P'}, {G2, 'p'}});
    struct Case {
        QList<Qt::Key> keys;
        char piece;
        const char *clip;
    } cases[] = {
        {{Qt::Key_Escape}, 'Q', nullptr},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 'N', "now cavalo.wav"},
        // A pawn cannot stay a pawn: the list ends at the knight.
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 'N', nullptr},
    };
    for (const Case &c : cases) {
        window->xad.StartFromPosition(position, true);
        speech.lines.clear();
        // The timer fires while PlayMoveText waits for a choice, so the list is visible when the
        // callback runs.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(window->lstpro->isVisible());
            for (Qt::Key key : c.keys)
                QTest::keyClick(window->lstpro, key);
        });
        window->xad.PlayMoveText("B7B8");
        EXPECT_EQ(window->xad.PieceAt(B8), c.piece);
        EXPECT_FALSE(window->lstpro->isVisible());
        EXPECT_TRUE(speech.Said().contains("promotion.wav"));
        if (c.clip) {
            EXPECT_TRUE(speech.lines.contains(c.clip));
        }
    }
    QStringList offered;
    for (int row = 0; row < window->lstpro->count(); ++row)
        offered.append(window->lstpro->item(row)->text());
    EXPECT_EQ(offered, QStringList({"Dama", "Torre", "Bispo", "Cavalo"}));
    // The computer's pawn promotes without asking.
    window->xad.PlayMoveText("G2G1");
    EXPECT_EQ(window->xad.PieceAt(G1), 'n');
}

TEST_F(WindowTest, ThePromotionPromptIsHeardWholeBeforeThePiecesOfTheList) {
    OpenWithClipQueue({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{A8, 'k'}, {D4, 'K'}, {B7, 'P'}}), true);
    // The timer checks every millisecond until the list is open. It then ends the sounding prompt
    // and picks the second entry, the rook, so the clips after the prompt name the rook and its
    // check.
    QTimer player;
    player.setInterval(1);
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (!window->lstpro->isVisible())
            return;
        player.stop();
        clipQueue->EndClip(); // the player listens to the prompt to its end
        QTest::keyClick(window->lstpro, Qt::Key_Down);
        QTest::keyClick(window->lstpro, Qt::Key_Return);
    });
    player.start();
    window->xad.PlayMoveText("B7B8");
    EXPECT_EQ(window->xad.PieceAt(B8), 'R');
    const QStringList events = QueueEvents();
    const qsizetype prompt = events.indexOf("play promotion.wav");
    ASSERT_GE(prompt, 0) << events.join(", ").toStdString();
    // Then what the pawn became, and the check it gives: the rook on b8 checks the king on a8.
    EXPECT_EQ(events.mid(prompt + 1).join(", ").toStdString(),
              "now torre.wav, play promook.wav, play tb.wav, play check.wav");
}

// Both the announcement and the move's own clips sound before the promotion prompt. The player
// timer ends clips until the prompt has played, giving up after 200 looks, then presses Return to
// take the queen. The expected events show the announcement whole, then the move, the prompt, the
// piece and the check.
TEST_F(WindowTest, APromotionMadeWhileAnAnnouncementSoundsIsPromptedWhileTheListIsOpen) {
    OpenWithClipQueue({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{A8, 'k'}, {D4, 'K'}, {B7, 'P'}}), true);
    // The player listens while the list is open, and chooses once the prompt has come (or
    // gives up waiting for it).
    bool promptedWhileOpen = false;
    int looks = 0;
    QTimer player;
    player.setInterval(1);
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (!window->lstpro->isVisible())
            return;
        promptedWhileOpen = QueueEvents().contains("play promotion.wav");
        if (promptedWhileOpen || ++looks > 200) {
            player.stop();
            QTest::keyClick(window->lstpro, Qt::Key_Return);
            return;
        }
        clipQueue->EndClip();
    });
    player.start();
    // The key that completes the move comes while the announcement's first clip sounds.
    clipQueue->steps.push_back([&] { clipQueue->EndClip(); });
    clipQueue->steps.push_back([&] { window->xad.PlayMoveText("B7B8"); });
    window->xad.Speech().Say("jogar.wav pp.wav de.wav G7.wav G6.wav", false);
    EXPECT_TRUE(promptedWhileOpen);
    EXPECT_EQ(window->xad.PieceAt(B8), 'Q');
    // The announcement sounding is heard whole, once, then the player's move, then the prompt,
    // then what the pawn became and the queen's check.
    const QStringList events = QueueEvents();
    const qsizetype first = events.indexOf("play jogar.wav");
    ASSERT_GE(first, 0) << events.join(", ").toStdString();
    EXPECT_EQ(events.mid(first).join(", "),
              "play jogar.wav, play pp.wav, play de.wav, play G7.wav, play G6.wav, "
              "play jogar.wav, play pb.wav, play de.wav, play B7.wav, play até.wav, "
              "play B8.wav, play promotion.wav, play promook.wav, play db.wav, play check.wav");
}

TEST_F(WindowTest, KeysTypedWhileTheTextPromptSoundsAreNotLost) {
    OpenWithClipQueue({"0", "0"});
    // The greeting clip is ended first, so the next clip to sound is the text prompt. The keys
    // queued in steps then arrive while it sounds, yet all four are echoed and the move is played.
    clipQueue->EndClip(); // the greeting has been heard
    // The player types the move at once: its keys arrive while "textoon.wav" still sounds.
    clipQueue->steps.push_back([&] { Type("e2e4"); });
    Press(Qt::Key_F2);
    EXPECT_EQ(speech.echoes, QStringList({"le", "l2", "le", "l4"}));
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');
    EXPECT_TRUE(window->txtcom->Active());
    EXPECT_TRUE(QueueEvents().contains("play textoon.wav"));
}

// After a promotion entered as text, the move field closes and focus goes to the board view. A
// Down key then moves the cursor and types nothing into the field.
TEST_F(WindowTest, AfterAPromotionTypedAsTextTheKeysGoToTheBoard) {
    Open({"0", "0"});
    window->xad.SetAutoPlay(false);
    window->xad.StartFromPosition(PositionWith({{A8, 'k'}, {D4, 'K'}, {B7, 'P'}}), true);
    Press(Qt::Key_F2);
    QTimer::singleShot(0, [&] { QTest::keyClick(window->lstpro, Qt::Key_Return); });
    Type("b7b8");
    ASSERT_EQ(window->xad.PieceAt(B8), 'Q');
    EXPECT_FALSE(window->txtcom->Active());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->view));
    EXPECT_TRUE(speech.Said().contains("textooff.wav"));
    const int cursor = window->xad.RealPosition();
    Press(Qt::Key_Down);
    EXPECT_NE(window->xad.RealPosition(), cursor);
    EXPECT_TRUE(window->txtcom->Text().isEmpty());
}
