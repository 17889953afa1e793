// Every way an online game ends, seen from both windows: the news reaches the opponent within
// one relay poll and one game-page poll, with no menu item, and the result is recorded once.
#include "onlinewindow.h"

#include <functional>

namespace {

/// White's window (`window`, codes 7 and 9) and black's (`black`) on one game server.
class TwoWindows : public OnlineWindow {
protected:
    /// Both windows of game 1234, with this time control ("" for none).
    void OpenBoth(const QString &control = {}) {
        window = MakeWindow({"0", "1234", "7", "9", "Bia", "Ana", control},
                            std::make_unique<RecordingSpeaker>(speech), dialogs);
        black = MakeWindow({"1", "1234", "9", "7", "Ana", "Bia", control},
                           std::make_unique<RecordingSpeaker>(blackSpeech), blackDialogs);
        Settle();
    }
    void TearDown() override {
        black.reset();
        OnlineWindow::TearDown();
    }
    /// One relay poll and one game-page poll of a window, as its timers would run them.
    void PollOnce(Tfrmchessdialog &polled) {
        polled.online.Relay().RelayPoll();
        Settle();
        if (polled.isVisible())
            Tick(polled.online.GamePollTimer());
        Settle();
    }
    /// Both boards from this position, with this side to move.
    void BothFrom(const std::string &position, bool whiteToMove) {
        for (Tfrmchessdialog *board : {window.get(), black.get()})
            board->xad.StartFromPosition(position, whiteToMove);
    }
    /// The results recorded with the server.
    QStringList Recorded() const { return server.PostsTo("xadrez/games.asp"); }

    SpeechRecord blackSpeech;
    DialogScript blackDialogs;
    std::unique_ptr<Tfrmchessdialog> black;
};

} // namespace

TEST_F(TwoWindows, EachEndingReachesTheOpponentWithinOnePoll) {
    const std::string backRank =
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}});
    const struct {
        const char *ending;
        bool whiteEnds; ///< white's window ends the game, black's must learn of it
        std::function<void()> end;
        QString box;     ///< what the opponent is shown
        bool saidAsText; ///< the opponent also hears the box's words (no clips say them)
    } cases[] = {
        {"resignation", true,
         [this] {
             dialogs.confirmations = {true};
             window->close();
         },
         "Vencedor: Parabéns, seu oponente abandonou o jogo!", false},
        {"draw agreed", false,
         [this] {
             dialogs.confirmations = {true};
             window->MenuItem("Sugerir empate...")->trigger();
             Settle();
             PollOnce(*black);
             black->MenuItem("Aceitar convite de empate")->trigger();
         },
         "Empate: Seu oponente aceitou o empate. A partida terminou empatada.", true},
        {"mate", true,
         [this, &backRank] {
             BothFrom(backRank, true);
             window->xad.PlayMoveText("A1A8"); // the winner's board sees the mate at once
         },
         "Xeque-mate: Você levou xeque-mate. As brancas venceram o jogo.", true},
        {"interruption", true,
         [this] {
             dialogs.confirmations = {true};
             window->MenuItem("Interromper a partida...")->trigger();
         },
         "Jogo interrompido: Jogo interrompido!", true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.ending);
        server = {};
        OpenBoth();
        Tfrmchessdialog &ender = test.whiteEnds ? *window : *black;
        Tfrmchessdialog &other = test.whiteEnds ? *black : *window;
        SpeechRecord &otherSpeech = test.whiteEnds ? blackSpeech : speech;
        DialogScript &otherDialogs = test.whiteEnds ? blackDialogs : dialogs;
        // Both read the game pages from the start.
        ASSERT_TRUE(window->online.GamePollTimer().isActive());
        ASSERT_TRUE(black->online.GamePollTimer().isActive());
        test.end();
        Settle();
        ASSERT_TRUE(ender.online.IsOver());
        ASSERT_FALSE(other.online.IsOver());
        otherSpeech.lines.clear();
        otherDialogs.shown.clear();
        PollOnce(other);
        EXPECT_TRUE(other.online.IsOver());
        EXPECT_EQ(otherDialogs.shown, QStringList({test.box}));
        const QString words = test.box.section(": ", 1);
        EXPECT_EQ(otherSpeech.lines.count("text " + words), test.saidAsText ? 1 : 0);
        // A later poll tells nothing twice.
        PollOnce(other);
        EXPECT_EQ(otherDialogs.shown.size(), 1);
        EXPECT_LE(Recorded().size(), 1);
    }
}

TEST_F(TwoWindows, ADrawWithoutMatingMaterialIsRecordedOnceWhoeverCaptures) {
    const struct {
        bool whiteCaptures;
        std::string position;
        const char *capture;
    } cases[] = {
        {false, PositionWith({{A8, 'k'}, {B6, 'n'}, {C4, 'R'}, {H1, 'K'}}), "B6C4"},
        {true, PositionWith({{A8, 'k'}, {B6, 'r'}, {C4, 'N'}, {H1, 'K'}}), "C4B6"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.capture);
        server = {};
        speech.lines.clear();
        blackSpeech.lines.clear();
        OpenBoth();
        BothFrom(test.position, test.whiteCaptures);
        Tfrmchessdialog &capturer = test.whiteCaptures ? *window : *black;
        Tfrmchessdialog &other = test.whiteCaptures ? *black : *window;
        capturer.xad.PlayMoveText(test.capture);
        Settle();
        PollOnce(other);
        PollOnce(capturer);
        PollOnce(other);
        EXPECT_TRUE(window->online.IsOver());
        EXPECT_TRUE(black->online.IsOver());
        EXPECT_EQ(Recorded(), QStringList({"txtcod=1234&txtcod2=0&txtcod3=7&act=end&"}));
        // Said in words, once on each side; never the clips of an opponent who left.
        for (const SpeechRecord *side : {&speech, &blackSpeech}) {
            EXPECT_EQ(side->lines.count("text Empate: nenhum lado pode dar mate."), 1)
                << side->lines.join('|').toStdString();
            EXPECT_FALSE(side->Said().contains("cair.wav semopo.wav"));
        }
    }
}

TEST_F(TwoWindows, AResultAcceptedFirstAndThenSeenAgainIsRecordedOnce) {
    // Black accepts white's offer; white's window learns it from the relay, and then from
    // the game pages' result too.
    OpenBoth();
    dialogs.confirmations = {true};
    window->MenuItem("Sugerir empate...")->trigger();
    Settle();
    PollOnce(*black);
    black->MenuItem("Aceitar convite de empate")->trigger();
    Settle();
    for (int poll = 0; poll < 3; ++poll) {
        PollOnce(*window);
        PollOnce(*black);
    }
    EXPECT_EQ(Recorded(), QStringList({"txtcod=1234&txtcod2=0&txtcod3=7&act=end&"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(black->isVisible());
}

TEST_F(OnlineWindow, WithAScreenReaderAnEndingIsTheBoxAlone) {
    screenReaderRunning = true;
    OpenOnline(0);
    speech.lines.clear();
    Receive({"1-ABANDON-"});
    EXPECT_TRUE(speech.lines.isEmpty()) << speech.lines.join(" / ").toStdString();
    EXPECT_EQ(dialogs.shown, QStringList({"Vencedor: Parabéns, seu oponente abandonou o jogo!"}));
}

TEST_F(OnlineWindow, AnEndingThatClosesTheWindowIsSaidInWordsWithOrWithoutAScreenReader) {
    const struct {
        const char *ending;
        bool screenReader;
        std::function<void()> end;
        QString words;
    } cases[] = {
        {"resignation", false, [this] { window->close(); },
         "Você abandonou a partida. As pretas venceram o jogo."},
        {"resignation", true, [this] { window->close(); },
         "Você abandonou a partida. As pretas venceram o jogo."},
        {"interruption", true, [this] { window->MenuItem("Interromper a partida...")->trigger(); },
         "Você interrompeu a partida. Ninguém venceu."},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.ending) + (test.screenReader ? " with Orca" : ""));
        screenReaderRunning = test.screenReader;
        OpenOnline(0);
        speech.lines.clear();
        dialogs.shown.clear();
        dialogs.confirmations = {true};
        test.end();
        Settle();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(speech.lines.count("text " + test.words), 1)
            << speech.lines.join(" / ").toStdString();
        // The question was the only box: the window is gone.
        EXPECT_EQ(dialogs.shown.size(), 1);
    }
}

TEST_F(OnlineWindow, ADrawOfferSentIsConfirmedAndAnEndedGameOffersNoDraw) {
    OpenOnline(0);
    dialogs.confirmations = {false};
    window->MenuItem("Sugerir empate...")->trigger();
    EXPECT_FALSE(speech.lines.contains("text Proposta de empate enviada"));
    dialogs.confirmations = {true};
    window->MenuItem("Sugerir empate...")->trigger();
    Settle();
    EXPECT_EQ(speech.lines.count("text Proposta de empate enviada"), 1);

    Receive({"1-EMPATE-"});
    ASSERT_TRUE(window->MenuItem("Aceitar convite de empate")->isVisible());
    window->MenuItem("Aceitar convite de empate")->trigger();
    Settle();
    EXPECT_FALSE(window->MenuItem("Aceitar convite de empate")->isVisible());
    EXPECT_FALSE(window->MenuItem("Sugerir empate...")->isVisible());
}

TEST_F(TwoWindows, ATimeOutIsTheServersToDecideAndBothHearItInWords) {
    OpenBoth("60");
    // White's minute has gone: black's window sees it too and claims the win.
    now += 60000;
    Tick(black->timertempo);
    Settle();
    EXPECT_EQ(server.PostsTo("xadrez/chgamerover.asp").size(), 1);
    EXPECT_TRUE(server.PostsTo("xadrez/chgamerover.asp")[0].contains("&txtid=2&"));
    EXPECT_TRUE(window->online.IsLive());
    EXPECT_TRUE(black->online.IsLive());
    PollOnce(*window);
    PollOnce(*black);
    EXPECT_EQ(dialogs.shown,
              QStringList({"Final de jogo: Seu tempo acabou. Você perdeu por tempo."}));
    EXPECT_EQ(blackDialogs.shown,
              QStringList({"Vencedor: O tempo de Ana acabou. Você venceu por tempo."}));
    EXPECT_TRUE(blackSpeech.lines.contains("text O tempo de Ana acabou. Você venceu por tempo."));
    // The server recorded the result itself.
    EXPECT_TRUE(Recorded().isEmpty());
}
