// Two real game windows, each a ktchess process on an X server of its own, play online
// games through a real xadrez-server. Keys go in with xdotool; what each player heard is
// read from its own speech log.
#include "droppingproxy.h"
#include "gamewindowprocess.h"
#include "pagefetch.h"
#include "serveraccounts.h"
#include "serverprocess.h"
#include "twoplayergame.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

/// The relay poll of most games here; one game keeps the real second.
constexpr int QuickPollMs = 100;

const QString WhiteTurn = "vez das brancas";
/// The names lines black's window writes first, as the relay keeps them: blanks travel as
/// "#".
const QString WhiteNameLine = "Brancas=Ana#Maria";
const QString BlackNameLine = "Pretas=João";
const QString BlackTurn = "vez das pretas";

class OnlineGame : public TwoPlayerGame {
protected:
    void SetUp() override { MakeGame(); }

    /// Starts Ana's window (white, she invited) and João's (black), as the game centre would,
    /// and waits until both have started the game.
    void OpenBoth(int pollMs, const QString &siteUrl = {}, const QByteArray &chessTxt = {}) {
        const QString relaySite = siteUrl.isEmpty() ? site : siteUrl;
        white = std::make_unique<GameWindowProcess>(Parameters(true), relaySite, site, pollMs,
                                                    chessTxt);
        black = std::make_unique<GameWindowProcess>(Parameters(false), relaySite, site, pollMs,
                                                    chessTxt);
        ASSERT_TRUE(white->Problem().isEmpty()) << white->Problem().toStdString();
        ASSERT_TRUE(black->Problem().isEmpty()) << black->Problem().toStdString();
        ASSERT_TRUE(white->WaitForWindow("^Zidodi - partida com João - você joga com as brancas"))
            << white->Heard().join(' ').toStdString() << " | "
            << white->WindowTitles().join(" / ").toStdString();
        ASSERT_TRUE(
            black->WaitForWindow("^Zidodi - partida com Ana Maria - você joga com as pretas"));
        ASSERT_TRUE(white->WaitToHear("inicio.wav vocebrancas.wav"));
        ASSERT_TRUE(black->WaitToHear("inicio.wav vocepretas.wav"));
    }
};

} // namespace

TEST_F(OnlineGame, AShortGameToMateAtTheRealPollInterval) {
    OpenBoth(0);
    TextMoves();
    Play(*white, *black, "f2f3", BlackTurn);
    Play(*black, *white, "e7e5", WhiteTurn);
    Play(*white, *black, "g2g4", BlackTurn);
    black->Type("d8h4");
    // The mated player's window writes MATE; the winner hears it.
    ASSERT_TRUE(black->WaitToHear("parabensven.wav"));
    EXPECT_TRUE(white->WaitForWindow("xeque-mate"));
    // The winner's window ends at its own mating move, so the MATE line may still be on its
    // way from the mated window's outbox when the box shows.
    const QStringList expected = {WhiteNameLine, BlackNameLine, "0-PLAY-F2F3", "1-PLAY-E7E5",
                                  "0-PLAY-G2G4", "1-PLAY-D8H4", "0-MATE-"};
    WaitUntil([&] { return RelayLines() == expected; }, 10000);
    EXPECT_EQ(RelayLines(), expected);
}

TEST_F(OnlineGame, APromotionIsChosenOnOneSideAndHeardOnTheOther) {
    OpenBoth(QuickPollMs);
    TextMoves();
    // White's h-pawn takes its way to h8: 1.h4 g5 2.hxg5 h6 3.gxh6 Bg7 4.hxg7 Nf6 5.gxh8.
    const QStringList moves = {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6"};
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (i % 2 == 0)
            Play(*white, *black, moves[i], BlackTurn);
        else
            Play(*black, *white, moves[i], WhiteTurn);
        ASSERT_TRUE(WaitToHearMove(*white, i + 1, moves[i]))
            << white->Heard().join(' ').toStdString();
        ASSERT_TRUE(WaitToHearMove(*black, i + 1, moves[i]))
            << black->Heard().join(' ').toStdString();
    }
    white->Type("g7h8");
    ASSERT_TRUE(white->WaitToHear("promotion.wav")) << white->Heard().join(' ').toStdString();
    white->Press({"Down", "Down", "Down", "Return"}); // Cavalo
    ASSERT_TRUE(black->WaitToHear("waitpromo.wav"));
    ASSERT_TRUE(black->WaitToHear("promook.wav"));
    EXPECT_TRUE(black->WaitForWindow(BlackTurn));
    // João leaves the text-move entry, goes to h8 and hears the white knight there.
    black->Press({"Escape"});
    ASSERT_TRUE(black->WaitToHear("textooff.wav")) << black->Heard().join(' ').toStdString();
    black->Press({"F3"});
    ASSERT_TRUE(black->WaitToHear("irpara.wav"));
    black->Press({"h", "8", "Return"});
    EXPECT_TRUE(black->WaitToHear("cb.wav H8.wav"));
    QStringList expected;
    for (qsizetype i = 0; i < moves.size(); ++i)
        expected.append(QString("%1-PLAY-%2").arg(i % 2).arg(moves[i].toUpper()));
    expected += {"0-PLAY-G7H8", "0-PROMOTION-8-n-"};
    EXPECT_EQ(RelayLines().mid(2), expected);
}

TEST_F(OnlineGame, ADrawOfferAndItsAcceptance) {
    OpenBoth(QuickPollMs);
    white->Press({"alt+a", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
                  "Return"}); // Sugerir empate...
    ASSERT_TRUE(white->Answer("Empate"));
    ASSERT_TRUE(black->WaitToHear("recebeconviteempate.wav"));
    black->Press({"alt+a", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
                  "Return"}); // Aceitar convite
    EXPECT_TRUE(black->WaitForWindow("empate aceito"));
    EXPECT_TRUE(white->WaitForWindow("empate aceito"));
    EXPECT_TRUE(white->WaitToHear("cair.wav"));
    EXPECT_EQ(RelayLines().mid(2), QStringList({"0-EMPATE-", "1-ACEITOEMPATE-"}));
}

TEST_F(OnlineGame, AResignationByClosing) {
    OpenBoth(QuickPollMs);
    white->Press({"alt+a", "Up", "Return"}); // Abandonar a partida...
    ASSERT_TRUE(white->AnswerYes("Abandonar"));
    EXPECT_TRUE(white->WaitForExit());
    // The box may come while the window still speaks its greeting; the clips that end
    // the game are heard whole once it is answered.
    ASSERT_TRUE(black->Answer("Vencedor"));
    EXPECT_TRUE(black->WaitToHear("cair.wav parabensaba.wav"))
        << black->Heard().join(' ').toStdString();
    EXPECT_EQ(RelayLines().mid(2), QStringList({"0-ABANDON-"}));
}

TEST_F(OnlineGame, AnInterruptionReachesTheOtherSideThroughTheServer) {
    OpenBoth(QuickPollMs);
    black->Press(
        {"alt+f", "Right", "Up", "Up", "Up", "Return"}); // Ferramentas, Forçar leitura no site
    white->Press({"alt+a", "Up", "Up", "Return"});       // Interromper a partida...
    ASSERT_TRUE(white->AnswerYes("Interromper a partida"));
    EXPECT_TRUE(white->WaitForExit());
    ASSERT_TRUE(black->WaitForWindow("^Jogo interrompido$", 15000));
    ASSERT_TRUE(black->Answer("Jogo interrompido"));
    // The other side's window stays, so that its player may still offer a rematch.
    EXPECT_FALSE(black->WaitForExit(2000));
}

TEST_F(OnlineGame, NoMoveIsLostWhileTheServerIsDown) {
    OpenBoth(QuickPollMs);
    TextMoves();
    Play(*white, *black, "e2e4", BlackTurn);
    server.Kill();
    black->Type("e7e5");
    ASSERT_TRUE(black->WaitForWindow(WhiteTurn));
    WaitUntil([] { return false; }, 1500);
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // A relay request that the crash caught after the server had read it gets no reply; the
    // closed connection fails it at once, so the next poll after the restart brings the move.
    ASSERT_TRUE(white->WaitForWindow(WhiteTurn, 20000));
    Play(*white, *black, "g1f3", BlackTurn);
    EXPECT_EQ(RelayLines(), QStringList({WhiteNameLine, BlackNameLine, "0-PLAY-E2E4", "1-PLAY-E7E5",
                                         "0-PLAY-G1F3"}));
}

TEST_F(OnlineGame, LostRepliesNeitherLoseNorDoubleAMove) {
    DroppingProxy proxy(server.Port());
    int writes = 0, reads = 0;
    proxy.DropReply = [&](const QByteArray &request) {
        if (request.contains("/includes/env.asp"))
            return ++writes % 2 == 0;
        if (request.contains("/includes/rec.asp"))
            return ++reads % 3 == 0;
        return false;
    };
    OpenBoth(QuickPollMs, proxy.Url());
    TextMoves();
    Play(*white, *black, "e2e4", BlackTurn);
    Play(*black, *white, "e7e5", WhiteTurn);
    Play(*white, *black, "g1f3", BlackTurn);
    Play(*black, *white, "b8c6", WhiteTurn);
    EXPECT_GT(proxy.Dropped(), 2);
    EXPECT_EQ(RelayLines(), QStringList({WhiteNameLine, BlackNameLine, "0-PLAY-E2E4", "1-PLAY-E7E5",
                                         "0-PLAY-G1F3", "1-PLAY-B8C6"}));
}

TEST_F(OnlineGame, EachMoveReachesTheOtherWindowByAHeldReadWithoutPolling) {
    // The relay reads answered, counted as they end; at the real poll interval a window that
    // polled would end about one a second.
    DroppingProxy proxy(server.Port());
    int reads = 0;
    proxy.DropReply = [&](const QByteArray &request) {
        if (request.contains("/includes/rec.asp"))
            ++reads;
        return false;
    };
    OpenBoth(0, proxy.Url());
    TextMoves();
    const QStringList moves = {"e2e4", "e7e5", "g1f3", "b8c6"};
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (i % 2 == 0)
            Play(*white, *black, moves[i], BlackTurn);
        else
            Play(*black, *white, moves[i], WhiteTurn);
        ASSERT_TRUE(WaitToHearMove(i % 2 == 0 ? *black : *white, i + 1, moves[i]));
    }
    // Each move ends a few reads (the mover's wait cut for its line, its read-back, the
    // opponent's wait), whatever the time it took to play.
    EXPECT_LE(reads, 4 * moves.size() + 8);
    // Nobody moves: the reads are held, and none ends.
    WaitUntil([] { return false; }, 1500);
    const int settled = reads;
    WaitUntil([] { return false; }, 4000);
    EXPECT_EQ(reads, settled);
    EXPECT_EQ(RelayLines().mid(2),
              QStringList({"0-PLAY-E2E4", "1-PLAY-E7E5", "0-PLAY-G1F3", "1-PLAY-B8C6"}));
}

TEST_F(OnlineGame, TheProxyForwardsOrLosesReplies) {
    DroppingProxy proxy(server.Port());
    bool drop = false;
    proxy.DropReply = [&](const QByteArray &) { return drop; };
    const QString body = "arq=\\xadrez\\games\\" + game + ".txt&indexpos=0&";
    const TPageReply passed = PostPage(proxy.Url() + "/includes/rec.asp", body, 5000);
    EXPECT_TRUE(passed.ok) << passed.error.toStdString();
    EXPECT_EQ(passed.body, "<NOT>");
    drop = true;
    EXPECT_FALSE(PostPage(proxy.Url() + "/includes/rec.asp", body, 5000).ok);
    EXPECT_EQ(proxy.Dropped(), 1);
}

TEST(OnlineGameByHand, AServerThatRequiresSessionsSendsThePlayerToTheCentre) {
    // The window is started as the README's by-hand game is, with no session from a centre.
    ServerProcess server;
    server.sessions = true;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    const QString site = QString::fromStdString(server.Url());
    const QString ana = RegisterUser(site, "ana", "Ana", "1234");
    const QString bia = RegisterUser(site, "bia", "Bia", "5678");
    ASSERT_FALSE(ana.isEmpty());
    GameWindowProcess white({"0", "1", ana, bia, "Bia", "Ana"}, site, site, QuickPollMs);
    ASSERT_TRUE(white.Problem().isEmpty()) << white.Problem().toStdString();
    const QString message = "Este servidor só aceita partidas abertas pela central de jogos. "
                            "Entre na central (zebrun) e convide seu oponente por lá.";
    EXPECT_TRUE(white.WaitToHearText(message)) << white.Heard().join(' ').toStdString();
    ASSERT_TRUE(white.Answer("Partida on-line"));
    EXPECT_TRUE(white.WaitForWindow("sem ligação com o servidor"));
}
