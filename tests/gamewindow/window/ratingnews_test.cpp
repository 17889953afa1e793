// The player's new rating at the end of a rated game on line, as the window says and shows
// it, read from the game server in memory; a casual game ends without it.
#include "onlinewindow.h"

#include <QStatusBar>

namespace {

/// The first page of player 7's games: game 1234, which 7 won as white, rated or casual.
QString HistoryOf1234(bool rated) {
    return QStringLiteral("3\t1\t1\r\n1234\t2026-12-14\t7\tBia\t9\tAna\t1-0\tresignation\t600+5"
                          "\trapida\t%1\t2\t%2\r\n")
        .arg(rated ? "1" : "0", rated ? "1532\t+14\t1468\t-14" : "\t\t\t");
}

const QString kWords = "Seu rating de partidas rápidas: 1.532, mais 14";

TEST_F(OnlineWindow, ARatedGameEndsWithTheNewRatingSaidAfterTheEndingAndShown) {
    server.history = HistoryOf1234(true);
    Open({"0", "1234", "7", "9", "Bia", "Ana", "600+5", "1"});
    Settle();
    speech.lines.clear();
    Receive({"1-ABANDON-"});
    ASSERT_TRUE(WaitForSaid(speech, "text " + kWords)) << speech.lines.join(" / ").toStdString();
    // Once, after the ending's sound, and in the status bar.
    EXPECT_EQ(speech.lines.count("text " + kWords), 1);
    EXPECT_LT(speech.lines.indexOf("say 0 cair.wav parabensaba.wav"),
              speech.lines.indexOf("text " + kWords))
        << speech.lines.join(" / ").toStdString();
    EXPECT_EQ(window->st->currentMessage(), kWords);
    EXPECT_EQ(dialogs.shown, QStringList({"Vencedor: Parabéns, seu oponente abandonou o jogo!"}));
}

TEST_F(OnlineWindow, ACasualGameEndsWithoutARating) {
    server.history = HistoryOf1234(false);
    OpenOnline(0, "600+5");
    Receive({"1-ABANDON-"});
    Settle();
    EXPECT_EQ(dialogs.shown, QStringList({"Vencedor: Parabéns, seu oponente abandonou o jogo!"}));
    EXPECT_TRUE(server.PostsTo("xadrez/partidas.asp").isEmpty());
    for (const QString &line : speech.lines)
        EXPECT_FALSE(line.contains("rating")) << line.toStdString();
}

} // namespace
