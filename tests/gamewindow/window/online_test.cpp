// The online game in one window, against a game server in memory.
#include "editlabel.h"
#include "onlinewindow.h"
#include "promotionlist.h"
#include "spokenwords.h"
#include "squarealphabet.h"
#include "wiretext.h"

#include <QAction>
#include <QLabel>

TEST_F(OnlineWindow, BlackWritesTheNamesFirstAndWhiteNothing) {
    OpenOnline(1);
    EXPECT_EQ(Written(), QStringList({"Brancas=Bia", "Pretas=Ana"}));
    EXPECT_TRUE(server.PostsTo("includes/env.asp")[0].startsWith("arq=\\xadrez\\games\\1234.txt&"));
    EXPECT_TRUE(window->online.Relay().Enabled());

    OpenOnline(0);
    server.posts.clear();
    Settle();
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(OnlineWindow, AnOwnMoveIsWrittenWithTheUsedTimeAndTheReplyIsPlayed) {
    OpenOnline(0);
    now += 8500;
    PlayByKeys("e2e4");
    EXPECT_EQ(Written(), QStringList({"0-PLAY-E2E4-8500"}));
    EXPECT_EQ(window->session.Clock().Used(true), 8500);

    // Both players' lines come back; only the opponent's is played.
    speech.lines.clear();
    Receive({"0-PLAY-E2E4-8500", "1-PLAY-E7E5-3000"});
    EXPECT_EQ(window->xad.PieceAt(E5), 'p');
    EXPECT_TRUE(window->xad.WhiteToMove());
    EXPECT_TRUE(speech.Said().join(' ').contains("E7.wav até.wav E5.wav"));
    // The same move written again is not played again, nor refused aloud.
    speech.lines.clear();
    Receive({"1-PLAY-E7E5-3000"});
    EXPECT_TRUE(speech.lines.isEmpty());
    EXPECT_EQ(window->xad.PartidaTexto().size(), 1);

    now += 1000;
    PlayByKeys("g1f3");
    EXPECT_EQ(Written().last(), "0-PLAY-G1F3-9500");
}

TEST_F(OnlineWindow, LinesOfOtherSendersOrWithoutCommandAreIgnored) {
    OpenOnline(1);
    const std::string start = window->xad.Position();
    Receive({"1-PLAY-E2E4-10", "x-PLAY-E2E4", "Brancas=Ana", "0--E2E4", "0-PLAY--", "0-DANCE-",
             QString(5000, 'x'), "0-PLAY-" + QString(3000, 'E')});
    EXPECT_EQ(window->xad.Position(), start);
    EXPECT_TRUE(window->xad.WhiteToMove());
    // A move the rules refuse is refused and announced by the board.
    speech.lines.clear();
    Receive({"0-PLAY-E2E5-10"});
    EXPECT_EQ(window->xad.Position(), start);
    EXPECT_TRUE(speech.Said().join(' ').contains("jogadailegal.wav"));
    // A relay reply that is an error page plays nothing and is asked for again.
    Receive({"0-PLAY-E2E4-10"});
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');
}

TEST_F(OnlineWindow, APromotionTravelsAsPlayThenPromotion) {
    OpenOnline(1);
    // White's pawn reaches e8 on black's board: it waits for the piece.
    window->xad.SetPosition(PositionWith({{E7, 'P'}, {A1, 'K'}, {H8, 'k'}, {A3, 'p'}}));
    speech.lines.clear();
    Receive({"0-PLAY-E7E8-100"});
    EXPECT_TRUE(speech.Said().contains("waitpromo.wav"));
    EXPECT_TRUE(window->xad.WhiteToMove());
    // Hostile promotions change nothing; then the knight arrives.
    Receive({"0-PROMOTION-99-q-", "0-PROMOTION-5-k-", "0-PROMOTION-6-n-", "0-PROMOTION-5"});
    EXPECT_TRUE(window->xad.WhiteToMove());
    Receive({"0-PROMOTION-5-n-"});
    EXPECT_EQ(window->xad.PieceAt(E8), 'N');
    EXPECT_FALSE(window->xad.WhiteToMove());
    EXPECT_EQ(speech.lines.last(), "say 0 promook.wav cb.wav");
    // A second PROMOTION line for the same square is not acted on.
    Receive({"0-PROMOTION-5-q-"});
    EXPECT_EQ(window->xad.PieceAt(E8), 'N');
}

TEST_F(OnlineWindow, TheOwnPromotionIsAskedAndWrittenAfterThePlayLine) {
    OpenOnline(0);
    window->xad.SetPosition(PositionWith({{B7, 'P'}, {A1, 'K'}, {H6, 'k'}, {H5, 'p'}}));
    Press(Qt::Key_F2);
    QTimer::singleShot(0, [this] {
        window->lstpro->setCurrentRow(3);
        QTest::keyClick(window->lstpro, Qt::Key_Return);
    });
    Type("b7b8");
    Settle();
    EXPECT_EQ(window->xad.PieceAt(B8), 'N');
    const QStringList written = Written();
    ASSERT_EQ(written.size(), 2) << written.join(" / ").toStdString();
    EXPECT_TRUE(written[0].startsWith("0-PLAY-B7B8-"));
    EXPECT_EQ(written[1], "0-PROMOTION-2-n-");
    // What the pawn became is said once chosen.
    EXPECT_TRUE(speech.lines.contains("say 0 promook.wav cb.wav"));
    EXPECT_TRUE(window->txtcom->Active()); // text-move mode comes back after the list
    // with the focus, so that a screen reader is where the keys go
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(window->txtcom));
}

TEST_F(OnlineWindow, AReceivedPromotionIsJudgedWithItsPiece) {
    // White's b7-b8=Q on black's board: a check on the open rank, a mate behind the pawns.
    const struct {
        std::string position;
        const char *said;
        bool mate;
    } cases[] = {
        {PositionWith({{B7, 'P'}, {A1, 'K'}, {H8, 'k'}, {A6, 'p'}}), "check.wav", false},
        {PositionWith({{B7, 'P'}, {A1, 'K'}, {H8, 'k'}, {G7, 'p'}, {H7, 'p'}}),
         "mate.wav deitou.wav", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        OpenOnline(1);
        window->xad.SetPosition(c.position);
        speech.lines.clear();
        Receive({"0-PLAY-B7B8-100", "0-PROMOTION-2-q-"});
        EXPECT_EQ(window->xad.PieceAt(B8), 'Q');
        const QStringList said = speech.Said();
        const qsizetype promoted = said.indexOf("promook.wav db.wav");
        EXPECT_GE(promoted, 1) << said.join(" / ").toStdString();
        EXPECT_GT(said.indexOf(c.said), promoted) << said.join(" / ").toStdString();
        EXPECT_EQ(Written().contains("1-MATE-"), c.mate);
        EXPECT_EQ(window->online.IsOver(), c.mate);
    }
}

TEST_F(OnlineWindow, AnOwnPromotionThatMatesIsSaidAsMate) {
    OpenOnline(0);
    window->xad.SetPosition(PositionWith({{B7, 'P'}, {A1, 'K'}, {H8, 'k'}, {G7, 'p'}, {H7, 'p'}}));
    speech.lines.clear();
    Press(Qt::Key_F2);
    QTimer::singleShot(0, [this] { QTest::keyClick(window->lstpro, Qt::Key_Return); });
    Type("b7b8");
    Settle();
    EXPECT_EQ(window->xad.PieceAt(B8), 'Q');
    const QStringList said = speech.Said();
    EXPECT_GT(said.indexOf("mate.wav deitou.wav"), said.indexOf("promook.wav db.wav"));
    EXPECT_GE(said.indexOf("promook.wav db.wav"), 0) << said.join(" / ").toStdString();
    EXPECT_EQ(Written().mid(0, 2), QStringList({"0-PLAY-B7B8-0", "0-PROMOTION-2-q-"}));
    EXPECT_TRUE(window->online.IsOver());
}

TEST_F(OnlineWindow, AReplyArrivingWhileTheOwnMoveIsSaidWaitsForThatMoveToBeComplete) {
    // The relay is read while the player's move is being said, which runs the window's
    // events before the board has finished the move (the en passant square, the rook).
    const struct {
        const char *name;
        std::string position;
        Square from, to;
        QString reply;
        std::vector<std::pair<Square, char>> after;
        QString record;
        std::pair<Square, char> madeOn; ///< a square of the position the reply was made on
    } cases[] = {
        {"en passant",
         PositionWith({{E1, 'K'}, {D2, 'P'}, {E8, 'k'}, {E4, 'p'}}),
         D2,
         D4,
         "1-PLAY-E4D3-10",
         {{D3, 'p'}, {D4, ' '}, {E4, ' '}},
         "D2D4 E4D3",
         {D4, 'P'}},
        {"castling",
         PositionWith({{E1, 'K'},
                       {H1, 'R'},
                       {F2, 'P'},
                       {G2, 'P'},
                       {H2, 'P'},
                       {E8, 'k'},
                       {H8, 'r'},
                       {F7, 'p'},
                       {G7, 'p'},
                       {H7, 'p'}}),
         E1,
         G1,
         "1-PLAY-E8G8-10",
         {{G1, 'K'}, {F1, 'R'}, {H1, ' '}, {G8, 'k'}, {F8, 'r'}},
         "E1G1 E8G8",
         {F1, 'R'}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnline(0);
        window->xad.SetPosition(c.position);
        const int moveNumber = window->xad.CurrentMove();
        server.relay = {c.reply};
        speech.lines.clear();
        speech.processEventsWhileSaying = true;
        QTimer::singleShot(0, window.get(), [this] { window->online.Relay().RelayPoll(); });
        ASSERT_TRUE(window->xad.MakeMove(c.from, c.to));
        speech.processEventsWhileSaying = false;
        Settle();
        for (const auto &[square, piece] : c.after)
            EXPECT_EQ(window->xad.PieceAt(square), piece) << SquareName(square).toStdString();
        EXPECT_TRUE(window->xad.WhiteToMove());
        EXPECT_FALSE(speech.Said().join(' ').contains("jogadailegal.wav"));
        EXPECT_EQ(window->xad.PartidaTexto(), QStringList({c.record}));
        // The reply was judged on the finished move: the position it was played in is the one
        // after the player's move, whole.
        const MoveInfo *before = window->xad.MoveHistory(moveNumber, false);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->Position[c.madeOn.first - 1], c.madeOn.second);
    }
}

TEST_F(OnlineWindow, PanicRewritesTheLastOwnMoveOnly) {
    OpenOnline(0);
    Receive({"1-PANIC-"});
    EXPECT_TRUE(Written().isEmpty());
    PlayByKeys("e2e4");
    Receive({"1-PLAY-E7E5-1"});
    PlayByKeys("d2d4");
    Receive({"1-PANIC-"});
    const QStringList written = Written();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[2], written[1]);
    EXPECT_TRUE(written[2].startsWith("0-PLAY-D2D4-"));
}

TEST_F(OnlineWindow, DrawOfferAndAcceptance) {
    OpenOnline(0);
    dialogs.confirmations = {true};
    window->MenuItem("Sugerir empate...")->trigger();
    Settle();
    EXPECT_EQ(Written(), QStringList({"0-EMPATE-"}));

    // Before any offer, the key that accepts one says there is none.
    speech.lines.clear();
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(speech.lines, QStringList({"text Não há proposta de empate para aceitar"}));
    EXPECT_FALSE(window->GameOver());

    Receive({"1-EMPATE-"});
    EXPECT_TRUE(speech.Said().contains("recebeconviteempate.wav"));
    // The screen reader hears the offer in words, with the one key that accepts it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return speech.lines.contains("text Seu oponente propõe empate. Para aceitar, tecle "
                                     "Control Shift E; para recusar, continue jogando.");
    }));
    EXPECT_FALSE(window->MenuItem("Sugerir empate...")->isVisible());
    ASSERT_TRUE(window->MenuItem("Aceitar convite de empate")->isVisible());
    // Claiming a draw names the key that accepts the offer, an item that exists.
    speech.lines.clear();
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(
        speech.lines,
        QStringList({"text Seu oponente propôs empate: para aceitar, tecle Control Shift E"}));
    Press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(Written().last(), "0-ACEITOEMPATE-");
    EXPECT_TRUE(window->GameOver());
    EXPECT_FALSE(window->online.Relay().Enabled());
}

TEST_F(OnlineWindow, TheOpponentsEndsAreRecordedWithTheServer) {
    OpenOnline(0);
    Receive({"1-ACEITOEMPATE-"});
    EXPECT_TRUE(window->GameOver());
    EXPECT_TRUE(window->online.IsOver());
    EXPECT_EQ(server.PostsTo("xadrez/games.asp"),
              QStringList({"txtcod=1234&txtcod2=0&txtcod3=7&act=end&"}));

    // Each game on a relay of its own.
    server = {};
    OpenOnline(1);
    Receive({"0-MATE-"});
    EXPECT_TRUE(speech.Said().contains("parabensven.wav"));
    EXPECT_EQ(server.PostsTo("xadrez/games.asp"),
              QStringList({"txtcod=1234&txtcod2=7&txtcod3=9&act=end&"}));

    server = {};
    OpenOnline(1);
    Receive({"0-ABANDON-"});
    EXPECT_TRUE(speech.Said().contains("cair.wav parabensaba.wav"));
    EXPECT_TRUE(dialogs.shown.last() == "Vencedor: Parabéns, seu oponente abandonou o jogo!");
    EXPECT_TRUE(window->close()); // over: no question
}

TEST_F(OnlineWindow, ClosingResignsOnlyOnYes) {
    OpenOnline(1);
    server.posts.clear();
    dialogs.confirmations = {false};
    EXPECT_FALSE(window->close());
    Settle();
    EXPECT_TRUE(Written().isEmpty());
    dialogs.confirmations = {true};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Written(), QStringList({"1-ABANDON-"}));
}

TEST_F(OnlineWindow, TheMatedPlayerWritesMate) {
    OpenOnline(1);
    window->xad.SetPosition(
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}}));
    Receive({"0-PLAY-A1A8-100"});
    EXPECT_EQ(Written().last(), "1-MATE-");
    EXPECT_TRUE(window->GameOver());
    EXPECT_FALSE(window->online.Relay().Enabled());
}

TEST_F(OnlineWindow, AnEndingTheServerRecordsWhileTheOwnMoveIsAnnouncedIsSaidAsTheBoardEndsIt) {
    // The server has the mate or the stalemate as soon as the move is stored; its result
    // reaches the window while the move is still being said.
    struct Case {
        std::string position;
        Square from, to;
        const char *result;
        const char *shown;
    };
    const Case cases[] = {
        {PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}}), A1, A8,
         "1", "Vencedor: Xeque-mate! Parabéns, você ganhou o jogo!"},
        {PositionWith({{A8, 'k'}, {C6, 'K'}, {B1, 'Q'}}), B1, B6, "0",
         "Empate: Empate por afogamento."},
    };
    for (const Case &c : cases) {
        OpenOnline(0);
        window->xad.SetPosition(c.position);
        server.result = c.result;
        speech.lines.clear();
        speech.processEventsWhileSaying = true;
        QTimer::singleShot(0, window.get(), [this] { Tick(window->online.GamePollTimer()); });
        window->xad.MakeMove(c.from, c.to);
        speech.processEventsWhileSaying = false;
        Settle();
        EXPECT_EQ(dialogs.shown.last(), c.shown);
        EXPECT_FALSE(speech.lines.join(' ').contains("cair.wav")) << c.shown;
        EXPECT_TRUE(window->online.IsOver());
    }
}

TEST_F(OnlineWindow, ServerPollingHandlesEveryCode) {
    OpenOnline(1);
    server.pollReplies = {"0|Ana saiu da sala", "3", "4", "1|QA|4200", "1|QA|4200", "abc"};
    // The game pages are read from the start, with no menu item.
    EXPECT_TRUE(window->online.GamePollTimer().isActive());
    for (int i = 0; i < 6; ++i)
        Tick(window->online.GamePollTimer());
    EXPECT_TRUE(speech.lines.contains("text Ana saiu da sala"));
    EXPECT_TRUE(window->MenuItem("Aceitar convite de empate")->isVisible());
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');
    EXPECT_EQ(window->session.Clock().Used(true), 4200);
    EXPECT_EQ(window->xad.PartidaTexto().size(), 1); // the second copy is not played
    EXPECT_EQ(server.PostsTo("xadrez/chgetlance.asp").first(), "txtcod=1234.txt&txtid=2&txtmsn=&");
    EXPECT_GT(window->online.ByteCount(), 0);
    EXPECT_TRUE(window->online.GamePollTimer().isActive());

    for (const char *code : {"130", "1300|x"}) {
        OpenOnline(0);
        server.pollReplies = {code};
        Tick(window->online.GamePollTimer());
        Settle();
        EXPECT_EQ(dialogs.shown.last(), "Jogo interrompido: Jogo interrompido!");
        // The window stays open: the player may still offer the interrupted game's rematch.
        EXPECT_TRUE(window->isVisible());
    }

    OpenOnline(0);
    server.pollReplies = {"150||1"};
    Tick(window->online.GamePollTimer());
    Settle();
    EXPECT_EQ(dialogs.shown.last(), "Vencedor: Parabéns, você ganhou o jogo!");
    EXPECT_TRUE(speech.lines.contains("now cair.wav"));
    EXPECT_FALSE(window->online.GamePollTimer().isActive());
}

TEST_F(OnlineWindow, ResendingSendsThePlayersOwnLastMoveAndItsTimeAtOnce) {
    OpenOnline(0);
    now += 2000;
    PlayByKeys("e2e4");
    now += 3000;
    Receive({"1-PLAY-E7E5-3000"}); // the board's last move is now the opponent's
    ASSERT_EQ(window->xad.PieceAt(E5), 'p');
    window->MenuItem("Reenviar jogada")->trigger();
    EXPECT_TRUE(window->online.Queue().IsEmpty());
    const QStringList sent = server.PostsTo("xadrez/chsetlance.asp");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("txtcod=1234.txt&txtid=1&txtply=E2E4&txttime=2000&txttab="))
        << sent[0].toStdString();
    // With the position as it stands, e5 included.
    EXPECT_TRUE(sent[0].endsWith(QtText(EncodePosition(window->xad.Position()) + "&")));
}

TEST_F(OnlineWindow, InterruptingTellsTheServer) {
    OpenOnline(0);
    dialogs.confirmations = {true};
    window->MenuItem("Interromper a partida...")->trigger();
    Settle();
    EXPECT_EQ(server.PostsTo("xadrez/chsetcommand.asp"),
              QStringList({"txtcod=1234.txt&txtid=1&txtcmd=130&txtmsg=&"}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(OnlineWindow, AtNoTimeLeftTheWindowClaimsAndTheServerDecides) {
    OpenOnline(0, "5");
    now += 4999;
    Tick(window->timertempo);
    EXPECT_TRUE(server.PostsTo("xadrez/chgamerover.asp").isEmpty());
    now += 1;
    Tick(window->timertempo);
    Tick(window->timertempo);
    Settle();
    // One claim, naming black the winner; the window itself ends nothing.
    const QStringList sent = server.PostsTo("xadrez/chgamerover.asp");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("txtcod=1234.txt&txtid=2&txtdata="));
    EXPECT_TRUE(window->online.IsLive());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The game pages' next reply, 150 with the reason "tempo", ends it in words.
    Tick(window->online.GamePollTimer());
    Settle();
    EXPECT_EQ(dialogs.shown,
              QStringList({"Final de jogo: Seu tempo acabou. Você perdeu por tempo."}));
    EXPECT_TRUE(speech.lines.contains("text Seu tempo acabou. Você perdeu por tempo."));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(OnlineWindow, TheServersClockIsReadAtStartAndAtEveryPollAndItsFiguresWin) {
    server.clock = "600+5|312000|295000|1";
    OpenOnline(1, "600+5");
    // Read once at the start, so a window started again has the times at once, and again
    // once the relay has put the moves made so far on the board.
    EXPECT_EQ(server.PostsTo("xadrez/chrelogio.asp"),
              QStringList({"txtcod=1234.txt&txtid=2&", "txtcod=1234.txt&txtid=2&"}));
    Tick(window->timertempo);
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 5:12, pretas têm 4:55");
    // White's clock runs on between two readings.
    now += 3000;
    Tick(window->timertempo);
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 5:09, pretas têm 4:55");
    Press(Qt::Key_F12);
    EXPECT_EQ(speech.lines.last(),
              "text Você tem 4 minutos e 55 segundos; Bia tem 5 minutos e 9 segundos");
    // Black's own move, on its way to the server: the server still runs black's clock, but
    // here white's runs, as on the board.
    Receive({"0-PLAY-E2E4-3000"});
    PlayByKeys("e7e5");
    server.clock = "600+5|300000|290000|2";
    Tick(window->online.GamePollTimer());
    now += 4000;
    Tick(window->timertempo);
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 4:56, pretas têm 4:50");
    // A reply that does not read leaves the count going.
    server.clock = "600+5|abc|0|1";
    now += 2000;
    Tick(window->online.GamePollTimer());
    Tick(window->timertempo);
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 4:54, pretas têm 4:50");

    // A game without a clock never asks, and says the used times.
    server.posts.clear();
    OpenOnline(0);
    Tick(window->online.GamePollTimer());
    EXPECT_TRUE(server.PostsTo("xadrez/chrelogio.asp").isEmpty());
    Press(Qt::Key_F12);
    EXPECT_EQ(speech.lines.last(), "text Você usou 0 segundos; Bia usou 0 segundos");
}

TEST_F(OnlineWindow, AWindowStartedMidGameKeepsTheMovesAndTheTimesItReadsDuringTheGreeting) {
    // Black's window started again: the relay holds white's move and the server runs black's
    // clock. The greeting is heard while the window's events run, as with the clip queue.
    server.relay = {"1-Brancas=Bia", "1-Pretas=Ana", "0-PLAY-E2E4-0"};
    server.clock = "60+0|60000|52000|2";
    speech.processEventsWhileSaying = true;
    OpenOnline(1, "60+0");
    EXPECT_EQ(window->xad.PieceAt(E4), 'P');
    EXPECT_FALSE(window->xad.WhiteToMove());
    // The board had the move when the reading came: black's time counts on, white's stands.
    now += 1000;
    window->online.Relay().RelayPoll();
    Settle();
    Tick(window->timertempo);
    EXPECT_EQ(window->lbltempo->text(), "Brancas têm 1:00, pretas têm 0:51");
}

TEST_F(OnlineWindow, ABadTimeControlIsPlayedWithoutAClockAndSaid) {
    OpenOnline(0, "-600");
    EXPECT_EQ(dialogs.shown,
              QStringList({"Relógio: O controle de tempo recebido, '-600', não é válido; a partida "
                           "será jogada sem relógio."}));
    EXPECT_TRUE(window->online.IsLive());
    EXPECT_FALSE(window->session.Clock().Limited());
}

TEST_F(OnlineWindow, TheClockOfAnOnlineGameIsTheOneAgreed) {
    OpenOnline(0, "600+5");
    EXPECT_TRUE(window->MenuItem("10 minutos mais 5 segundos por jogada")->isChecked());
    window->MenuItem("5 minutos")->trigger();
    EXPECT_EQ(speech.lines.last(),
              "text O relógio de uma partida pela internet é o combinado no convite.");
    EXPECT_TRUE(window->MenuItem("10 minutos mais 5 segundos por jogada")->isChecked());
    EXPECT_FALSE(window->MenuItem("5 minutos")->isChecked());
    EXPECT_FALSE(settings.contains("relogio"));
    // A control the list does not offer marks none of it.
    OpenOnline(0, "420");
    for (const char *caption : {"Sem relógio", "5 minutos", "30 minutos"})
        EXPECT_FALSE(window->MenuItem(caption)->isChecked()) << caption;
}

TEST_F(OnlineWindow, AServerThatIsDownLosesNoMove) {
    OpenOnline(0);
    server.down = true;
    PlayByKeys("e2e4");
    window->online.Relay().RelayPoll();
    EXPECT_TRUE(server.relay.isEmpty());
    server.down = false;
    window->online.Relay().RelayPoll();
    EXPECT_EQ(server.relay, QStringList({"0-PLAY-E2E4-0"}));
}

TEST_F(OnlineWindow, ALineRefusedForItselfIsToldAndTheResignationAfterItStillGoesOut) {
    OpenOnline(0);
    PlayByKeys("e2e4");
    // The opponent asks for the move again; the server refuses the copy for itself.
    server.refusedLines["0-PLAY-E2E4-0"] = "line refused: the same move again";
    speech.lines.clear();
    Receive({"1-PANIC-"});
    const QString told = "O servidor não aceitou a sua jogada de E2 para E4; a partida continua.";
    EXPECT_EQ(dialogs.shown, QStringList({"Partida on-line: " + told}));
    EXPECT_TRUE(speech.lines.contains("text " + told));
    EXPECT_TRUE(window->online.IsLive());
    dialogs.confirmations = {true};
    window->close();
    EXPECT_EQ(server.relay.last(), "0-ABANDON-");
}

TEST_F(OnlineWindow, AGameTheServerClosedIsToldAndEndsAndNoMoveIsSentAfter) {
    OpenOnline(0);
    server.closedWith = "game closed: the game is over";
    PlayByKeys("e2e4");
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown[0], "Partida on-line: O servidor já encerrou esta partida e não "
                                "registrou a sua jogada de E2 para E4.");
    EXPECT_TRUE(window->online.IsOver());
    EXPECT_TRUE(window->windowTitle().contains("encerrada pelo servidor"));
    EXPECT_TRUE(speech.lines.contains("text O servidor encerrou esta partida: nenhuma jogada "
                                      "será mais enviada ao seu oponente."));
    // The board goes on as a board only: nothing more is written, or refused aloud again.
    const qsizetype writes = server.PostsTo("includes/env.asp").size();
    const qsizetype shown = dialogs.shown.size();
    Receive({"1-PLAY-E7E5-10"});
    PlayByKeys("d2d4");
    EXPECT_EQ(server.PostsTo("includes/env.asp").size(), writes);
    EXPECT_EQ(dialogs.shown.size(), shown);

    // When the game pages know how it ended, the game ends in those words.
    OpenOnline(0);
    dialogs.shown.clear();
    server.result = "2";
    PlayByKeys("e2e4");
    EXPECT_TRUE(window->online.IsOver());
    EXPECT_TRUE(dialogs.shown.contains("Final do jogo: As pretas venceram o jogo."))
        << dialogs.shown.join(" / ").toStdString();
}

TEST_F(OnlineWindow, ARefusedSessionEndsTheOnlineGameWithOneMessage) {
    // Without a session the window was started by hand; with one, the server ended it.
    const std::pair<QString, QString> cases[] = {
        {"", "Partida on-line: Este servidor só aceita partidas abertas pela central de jogos."},
        {"0123456789abcdef0123456789abcdef",
         "Partida on-line: A partida perdeu a ligação com o servidor: sua sessão terminou"},
    };
    const struct ForgetSession {
        ~ForgetSession() { SetPageSession({}); }
    } forget;
    for (const auto &[token, message] : cases) {
        SCOPED_TRACE(token.toStdString());
        SetPageSession(token);
        server.sessionEnded = true;
        OpenOnline(0);
        window->online.Relay().RelayPoll();
        Tick(window->online.GamePollTimer());
        PlayByKeys("e2e4");
        window->online.Relay().RelayPoll();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].startsWith(message)) << dialogs.shown[0].toStdString();
        EXPECT_TRUE(speech.lines.contains("text " + dialogs.shown[0].section(": ", 1)));
        EXPECT_TRUE(window->windowTitle().contains("sem ligação com o servidor"));
        EXPECT_FALSE(window->online.GamePollTimer().isActive());
        // Nothing is left to resign: the window closes without asking.
        window->close();
        EXPECT_EQ(dialogs.shown.size(), 1);
        EXPECT_FALSE(window->isVisible());
        dialogs.shown.clear();
        speech.lines.clear();
        server.posts.clear();
    }
}

TEST_F(OnlineWindow, TheWinnersBoxWaitsForTheMateToBeSaid) {
    OpenOnline(0);
    window->xad.SetPosition(
        PositionWith({{G8, 'k'}, {F7, 'p'}, {G7, 'p'}, {H7, 'p'}, {A1, 'R'}, {H1, 'K'}}));
    dialogs.shown.clear();
    speech.sounding = true; // "... mate, deitou" still being said
    window->xad.PlayMoveText("A1A8");
    QTest::qWait(200);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "a box now would hold the last clips";
    speech.sounding = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.shown, QStringList({"Vencedor: Xeque-mate! Parabéns, você ganhou o jogo!"}));
}
