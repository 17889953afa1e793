/*
 * Tests of how the game window starts from its command line: the game mode it picks, its title,
 * its opening clips, the settings it reads and stores, and its clock. Most tests call the
 * fixture's Open, which runs the start timer's work at once, and then read the window's fields and
 * the recorded speech. One test uses Create instead, so the start has not run yet. The fake tick
 * clock `now` drives the game clock, and scripted dialogs answer the window's questions.
 */
#include "windowfixture.h"

#include "chessboardview.h"

#include <QAction>
#include <QLabel>

TEST_F(WindowTest, LocalGameWithWhiteGreetsThePlayer) {
    // The parameters "0", "0" give a local game with White.
    Open({"0", "0"});
    EXPECT_EQ(window->session.GameMode(), StartParameters::LocalGame);
    EXPECT_TRUE(window->windowTitle().startsWith("Zidodi - você joga com as brancas"));
    EXPECT_TRUE(speech.Said().contains("inicio.wav vocebrancas.wav"));
    EXPECT_FALSE(window->xad.PlayBlack());
    EXPECT_TRUE(window->xad.AutoPlay());
    // Edit mode is disabled while a game is on.
    EXPECT_FALSE(window->MenuItem("Modo edit")->isEnabled());
}

TEST_F(WindowTest, LocalGameWithBlackLetsTheComputerOpen) {
    Open({"1", "0"});
    EXPECT_TRUE(window->xad.PlayBlack());
    EXPECT_TRUE(speech.Said().contains("inicio.wav vocepretas.wav"));
    // The computer's first move comes from the opening book at once.
    EXPECT_FALSE(window->xad.WhiteToMove());
    // The opening book's move is already recorded, so Black is to move.
    EXPECT_EQ(window->xad.PartidaTexto().size(), 1);
}

// Create shows the window without running the start, so the cursor is checked before any game
// exists.
TEST_F(WindowTest, TheCursorStartsOnThePlayersSideBeforeTheGameStarts) {
    // A screen reader reads the cursor square as soon as the window shows, a second before
    // the start timer begins the game.
    for (auto [parameters, square] :
         {std::pair{QStringList{"0", "0"}, E2}, std::pair{QStringList{"1", "0"}, E7}}) {
        // Each pass replaces the fixture's window.
        Create(parameters, std::make_unique<RecordingSpeaker>(speech));
        EXPECT_EQ(window->view->CursorSquare(), square) << parameters.join(' ').toStdString();
        EXPECT_EQ(window->xad.RealPosition(), square);
    }
}

TEST_F(WindowTest, NoParametersOrOneStartNoGame) {
    for (const QStringList &parameters : {QStringList{}, QStringList{"1"}}) {
        speech.lines.clear();
        Open(parameters);
        EXPECT_EQ(window->session.GameMode(), StartParameters::NoGame);
        EXPECT_EQ(window->windowTitle(), "Zidodi");
        EXPECT_TRUE(speech.Said().isEmpty());
        EXPECT_EQ(window->xad.Position(), TChessBrd::InitialPosition);
    }
    EXPECT_TRUE(window->xad.PlayBlack());
}

TEST_F(WindowTest, AParameterThatIsNoNumberIsNamedAndStartsNothing) {
    // The parameter that is not a number is quoted in the one dialog shown.
    Open({"0", "0x"});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].contains("'0x'"));
    EXPECT_TRUE(speech.Said().isEmpty());
}

TEST_F(WindowTest, OnlineStartSetsItsFieldsAndCaption) {
    // Six parameters start an online game. Game id 77 names the relay file "77.txt".
    Open({"1", "77", "5", "6", "Ana Maria", "Rui"});
    EXPECT_EQ(window->session.GameMode(), StartParameters::OnlineGame);
    EXPECT_EQ(window->online.Seat().gameId, 77);
    EXPECT_EQ(window->online.Seat().relayFileName, "77.txt");
    EXPECT_EQ(window->session.OpponentName(), "Ana Maria");
    EXPECT_TRUE(window->windowTitle().startsWith("Zidodi - partida com Ana Maria"));
    EXPECT_FALSE(window->xad.AutoPlay());
    EXPECT_TRUE(speech.Said().contains("inicio.wav vocepretas.wav"));
    // Closing an online game asks first; No keeps the window.
    dialogs.confirmations = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.shown.last().contains("abandonar o jogo"));
}

TEST_F(WindowTest, SettingsAreReadAtStartAndStoredByTheMenu) {
    // These stored values are read at Open. The checks below give what each one becomes; "casa" 0
    // turns square naming off.
    settings = {{"modo", "7"}, {"mute", "0x1"}, {"casa", "0"}};
    Open({});
    EXPECT_EQ(window->xad.ModoSpeak(), modoalgebrico);
    EXPECT_TRUE(TChess::SpeechMuted());
    EXPECT_FALSE(window->xad.SpeakSqquare());

    window->MenuItem("Tradicional")->trigger();
    EXPECT_EQ(window->xad.ModoSpeak(), modotradicional);
    EXPECT_EQ(settings["modo"], "2");
    window->MenuItem("Informar a posição das casas")->trigger();
    EXPECT_EQ(settings["casa"], "1");
    // F5 unmutes and stores "0" at once.
    Press(Qt::Key_F5);
    EXPECT_FALSE(TChess::SpeechMuted());
    EXPECT_EQ(settings["mute"], "0");
    EXPECT_FALSE(window->MenuItem("Mudo")->isChecked());
}

TEST_F(WindowTest, TheClockCountsFromTheStartOfTheGame) {
    Open({"0", "0"});
    // The clock's own timer shows the figures; a loaded machine may run it late, so the test
    // waits for the text rather than for one tick's worth of time.
    const auto shows = [this](const QString &text) {
        // Polls the label for up to 5 s of real time.
        return QTest::qWaitFor([&] { return window->lbltempo->text() == text; }, 5000);
    };
    // 999 ms on the fake clock is still under one second, so the label stays at 0:00 after the
    // real timer has ticked.
    now += 999;
    QTest::qWait(1100);
    EXPECT_EQ(window->lbltempo->text(), "Brancas usaram 0:00, pretas usaram 0:00");
    // 3999 ms in total shows as 0:03, because partial seconds are dropped.
    now += 3000;
    EXPECT_TRUE(shows("Brancas usaram 0:03, pretas usaram 0:00"))
        << window->lbltempo->text().toStdString();
    // Each side's moves add up, in a game against the computer too.
    window->xad.SetAutoPlay(false);
    // White moves at 3999 ms and Black at 8999 ms, so Black has used 5 s. Another 20 s on White's
    // clock gives 23999 ms, shown as 0:23.
    window->xad.PlayMoveText("E2E4");
    now += 5000;
    window->xad.PlayMoveText("E7E5");
    now += 20000;
    // Fires the clock timer's signal directly so the label updates without waiting.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window->timertempo, "timeout"));
    EXPECT_EQ(window->lbltempo->text(), "Brancas usaram 0:23, pretas usaram 0:05");
    Press(Qt::Key_F12);
    EXPECT_EQ(speech.lines.last(), "text Você usou 23 segundos; o computador usou 5 segundos");
    Press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(speech.lines.last(), "text 0");
}

TEST_F(WindowTest, WithoutAGameTheClockCountsFromTheWindowsCreation) {
    Open({});
    // No game has started, so the 2000 ms count from the window's creation and all go to White.
    now += 2000;
    ASSERT_TRUE(QMetaObject::invokeMethod(&window->timertempo, "timeout"));
    EXPECT_EQ(window->lbltempo->text(), "Brancas usaram 0:02, pretas usaram 0:00");
}
