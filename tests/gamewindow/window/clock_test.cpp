// The clocks of a game against the computer with a time control: the choice in "Relógio",
// the words of F12, the warnings as the player's time runs low, the time-out and the
// computer's thinking time.
#include "windowfixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

/// The items of the submenu with this title.
QList<QAction *> SubmenuItems(Tfrmchessdialog &window, const QString &title) {
    for (QMenu *menu : window.findChildren<QMenu *>())
        if (menu->title() == title)
            return menu->actions();
    return {};
}

/// A game against the computer with this stored clock, the computer not answering.
class ClockWindow : public WindowTest {
protected:
    void OpenWithClock(const QString &control) {
        settings["relogio"] = control;
        Open({"0", "0"});
        window->xad.SetAutoPlay(false);
        speech.lines.clear();
    }
    void Tick() { QMetaObject::invokeMethod(&window->timertempo, "timeout"); }
};

} // namespace

TEST_F(ClockWindow, TheChosenClockIsKeptAndStartsBothSidesAfresh) {
    OpenWithClock("");
    QStringList captions;
    for (QAction *item : SubmenuItems(*window, "Relógio"))
        captions.append(item->text());
    EXPECT_EQ(captions,
              QStringList({"Sem relógio", "5 minutos", "10 minutos mais 5 segundos por jogada",
                           "15 minutos mais 10 segundos por jogada", "30 minutos"}));
    EXPECT_TRUE(window->MenuItem("Sem relógio")->isChecked());

    now += 7000;
    window->MenuItem("10 minutos mais 5 segundos por jogada")->trigger();
    EXPECT_EQ(settings["relogio"], "600+5");
    EXPECT_EQ(speech.lines.last(), "text Relógio: 10 minutos mais 5 segundos por jogada. Os dois "
                                   "lados começam agora com o tempo inteiro.");
    now += 2000;
    window->xad.PlayMoveText("E2E4");
    Tick();
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 10:03, pretas têm 10:00");

    // Remembered for the next window.
    Open({"0", "0"});
    EXPECT_TRUE(window->MenuItem("10 minutos mais 5 segundos por jogada")->isChecked());
    EXPECT_TRUE(window->session.Clock().Limited());
}

TEST_F(ClockWindow, F12SaysTheTimeLeftInWords) {
    OpenWithClock("300");
    now += 48000;
    Press(Qt::Key_F12);
    EXPECT_EQ(speech.lines.last(),
              "text Você tem 4 minutos e 12 segundos; o computador tem 5 minutos");
    // The label keeps the figures.
    Tick();
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 4:12, pretas têm 5:00");
}

TEST_F(ClockWindow, TheChosenWarningsSoundOnceAsTheTimePassesThem) {
    OpenWithClock("300");
    // The defaults: 1 minute, 30 s and 10 s; 30 s is switched off.
    QStringList checked;
    for (QAction *item : SubmenuItems(*window, "Avisos do relógio"))
        if (item->isChecked())
            checked.append(item->text());
    EXPECT_EQ(checked, QStringList({"Quando faltar 1 minuto", "Quando faltarem 30 segundos",
                                    "Quando faltarem 10 segundos"}));
    window->MenuItem("Quando faltarem 30 segundos")->trigger();
    EXPECT_EQ(settings["avisosrelogio"], "60,10");
    EXPECT_EQ(speech.lines.last(), "text Aviso quando faltarem 30 segundos: desligado");

    speech.lines.clear();
    now += 239000;
    Tick();
    EXPECT_TRUE(speech.lines.isEmpty());
    now += 1000;
    Tick();
    // The beep is queued protected, after any move being announced; the words follow it.
    EXPECT_EQ(speech.lines, QStringList({"say 0 relogio.wav", "text Atenção: resta 1 minuto"}));
    now += 1000;
    Tick();
    now += 40000;
    Tick();
    EXPECT_EQ(speech.lines.size(), 2);
    now += 9000;
    Tick();
    EXPECT_EQ(speech.lines.last(), "text Atenção: restam 10 segundos");
}

TEST_F(ClockWindow, ThePlayersTimeOutEndsTheGameInWords) {
    OpenWithClock("300");
    now += 300000;
    Tick();
    EXPECT_EQ(dialogs.shown,
              QStringList({"Final de jogo: Seu tempo acabou. Você perdeu por tempo."}));
    EXPECT_TRUE(speech.lines.contains("text Seu tempo acabou. Você perdeu por tempo."));
    EXPECT_TRUE(window->GameOver());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().contains("seu tempo acabou"));
    // The clocks stand still; nothing is said twice.
    now += 5000;
    Tick();
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 0:00, pretas têm 5:00");
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(ClockWindow, TheComputersTimeOutIsSaidAndTheNextGameHasItsClockAgain) {
    OpenWithClock("300");
    window->xad.PlayMoveText("E2E4"); // the computer, not answering, is to move
    now += 300000;
    Tick();
    EXPECT_EQ(dialogs.shown,
              QStringList({"Vencedor: O tempo do seu oponente acabou. Você venceu por tempo."}));
    EXPECT_TRUE(window->GameOver());
    // A new game is not over, and its clock runs from the full time.
    window->xad.StartNewGame();
    EXPECT_FALSE(window->GameOver());
    now += 2000;
    Tick();
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 4:58, pretas têm 5:00");
}

TEST_F(ClockWindow, TheComputerThinksForItsShareOfItsTime) {
    settings["pensar"] = "0";
    OpenWithClock("300");
    // A thirtieth of its five minutes, no level budget to cap it.
    EXPECT_EQ(window->xad.ThinkingBudget(), 10000);
    window->MenuItem("Sem relógio")->trigger();
    EXPECT_EQ(window->xad.ThinkingBudget(), 0);
    settings["pensar"] = "5";
    OpenWithClock("1800");
    EXPECT_EQ(window->xad.ThinkingBudget(), 5000);
}

TEST_F(WindowTest, AClockWarningWaitsForTheMoveBeingAnnounced) {
    settings["relogio"] = "300";
    OpenWithClipQueue({"0", "0"});
    window->xad.SetAutoPlay(false);
    now += 240000;
    window->xad.PlayMoveText("E2E4");
    // The warning comes due while the move is still being heard.
    ASSERT_TRUE(window->xad.Speech().Sounding());
    QMetaObject::invokeMethod(&window->timertempo, "timeout");
    for (int clip = 0; clip < 4; ++clip)
        clipQueue->EndClip();
    QTest::qWait(300);
    const QStringList events = QueueEvents();
    const QString all = events.join(", ");
    EXPECT_FALSE(all.contains("cut ")) << all.toStdString();
    const qsizetype move = events.indexOf("play E4.wav");
    const qsizetype beep = events.indexOf("play relogio.wav");
    const qsizetype words = events.indexOf("text Atenção: resta 1 minuto");
    ASSERT_GE(move, 0) << all.toStdString();
    EXPECT_GT(beep, move) << all.toStdString();
    EXPECT_GT(words, beep) << all.toStdString();
}

TEST_F(ClockWindow, ATimedGameIsReviewedOnlyOnceItHasEnded) {
    OpenWithClock("300");
    window->xad.PlayMoveText("E2E4");
    now += 20000;
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text A partida com relógio pode ser revisada quando terminar");
    // No review opened: its keys are nothing, and the computer's clock runs on.
    Press(Qt::Key_Escape);
    EXPECT_NE(speech.lines.last(), "text De volta à partida");
    Tick();
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 5:00, pretas têm 4:40");
    // The computer's time runs out; the ended game can be reviewed.
    now += 280000;
    Tick();
    ASSERT_TRUE(window->GameOver());
    Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines.last(), "text Analisando a partida...");
}
