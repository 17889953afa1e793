// A game watched: two real game windows play through a real xadrez-server that checks
// sessions, while a third player's read-only window (ktchess assistir) hears each move as it
// is stored and the ending in words, and sends nothing for the game. Its requests pass
// through a proxy that counts them: while nobody moves, a window that polled would make
// dozens a second at its short poll interval; one whose read is held makes none.
#include "droppingproxy.h"
#include "endingwords.h"
#include "gamewindowprocess.h"
#include "serveraccounts.h"
#include "twoplayergame.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString WhiteTurn = "vez das brancas";
const QString BlackTurn = "vez das pretas";
/// The poll interval the spectator's window is given: short enough that polling would show
/// in the count of its reads within any second.
constexpr int SpectatorPollMs = 50;

class WatchedGame : public TwoPlayerGame {
protected:
    void SetUp() override {
        server.sessions = true;
        MakeGame();
        lia = RegisterAccount(site, "lia", "Lia", "4321");
        ASSERT_FALSE(lia.session.isEmpty());
    }

    /// Both players' windows, each with its own session, as their centres start them.
    void OpenPlayers() {
        white = std::make_unique<GameWindowProcess>(Parameters(true), site, site, 0, QByteArray(),
                                                    sessions.value(ana));
        black = std::make_unique<GameWindowProcess>(Parameters(false), site, site, 0, QByteArray(),
                                                    sessions.value(joao));
        ASSERT_TRUE(white->Problem().isEmpty()) << white->Problem().toStdString();
        ASSERT_TRUE(black->Problem().isEmpty()) << black->Problem().toStdString();
        ASSERT_TRUE(white->WaitToHear("inicio.wav vocebrancas.wav"))
            << white->Heard().join(' ').toStdString();
        ASSERT_TRUE(black->WaitToHear("inicio.wav vocepretas.wav"));
    }

    Account lia;
};

} // namespace

TEST_F(WatchedGame, ASpectatorHearsEachMoveAndTheMateAndSendsNothing) {
    DroppingProxy proxy(server.Port());
    int lineReads = 0;
    QStringList otherRequests;
    proxy.DropReply = [&](const QByteArray &request) {
        const QByteArray line = request.left(request.indexOf('\r'));
        if (!line.contains("/xadrez/assistir.asp"))
            otherRequests.append(QString::fromUtf8(line));
        else if (request.contains("act=lances&"))
            ++lineReads;
        else if (!request.contains("act=estado&") && !request.contains("act=sair&"))
            otherRequests.append(QString::fromUtf8(request.mid(request.indexOf("\r\n\r\n"))));
        return false;
    };
    OpenPlayers();
    GameWindowProcess spectator({"assistir", game, "Ana Maria", "João"}, proxy.Url(), proxy.Url(),
                                SpectatorPollMs, QByteArray(), lia.session);
    ASSERT_TRUE(spectator.Problem().isEmpty()) << spectator.Problem().toStdString();
    ASSERT_TRUE(
        spectator.WaitToHearText(EndingText(EndingWord::WatchingStart).arg("Ana Maria", "João") +
                                 " " + EndingText(EndingWord::WatchedWhiteTurn)))
        << spectator.Heard().join(' ').toStdString();

    TextMoves();
    const QStringList moves = {"f2f3", "e7e5", "g2g4"};
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const bool whiteMoves = i % 2 == 0;
        Play(whiteMoves ? *white : *black, whiteMoves ? *black : *white, moves[i],
             whiteMoves ? BlackTurn : WhiteTurn);
        ASSERT_TRUE(WaitToHearMove(spectator, i + 1, moves[i]))
            << moves[i].toStdString() << ": " << spectator.Heard().join(' ').toStdString();
        ASSERT_TRUE(spectator.WaitForWindow("assistindo.*" + (whiteMoves ? BlackTurn : WhiteTurn)));
    }
    // Nobody moves: the spectator's read is held, and none ends.
    WaitUntil([] { return false; }, 1500);
    const int held = lineReads;
    WaitUntil([] { return false; }, 4000);
    EXPECT_EQ(lineReads, held);
    // The keys that would play on a player's window are refused in words.
    const QString refusal = EndingText(EndingWord::WatchingRefusal);
    spectator.Press({"space"});
    EXPECT_TRUE(spectator.WaitToHearText(refusal));
    spectator.Press({"F2"});
    EXPECT_TRUE(WaitUntil([&] { return spectator.Heard().count(refusal) >= 2; }, 20000));
    black->Type("d8h4");
    // The mate is heard after the move; the move's last clip may not be the last heard.
    EXPECT_TRUE(
        spectator.WaitToHearText(WatchedEndingWords(WatchedEnd::Mate, true, "Ana Maria", "João")))
        << spectator.Heard().join(' ').toStdString();
    EXPECT_EQ(spectator.Heard().count("jogar.wav"), 4);
    EXPECT_TRUE(white->WaitForWindow("xeque-mate"));

    // The relay holds the players' lines only.
    const QStringList expected = {"Brancas=Ana#Maria", "Pretas=João", "0-PLAY-F2F3", "1-PLAY-E7E5",
                                  "0-PLAY-G2G4",       "1-PLAY-D8H4", "0-MATE-"};
    WaitUntil([&] { return RelayLines() == expected; }, 10000);
    EXPECT_EQ(RelayLines(), expected);
    EXPECT_TRUE(otherRequests.isEmpty()) << otherRequests.join(" | ").toStdString();
    // Once over, the window reads no more.
    const int settled = lineReads;
    WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(lineReads, settled);
}
