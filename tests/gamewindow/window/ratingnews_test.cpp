// The player's new rating at the end of a rated game on line, as the window says and shows
// it, read from the game server in memory; a casual game ends without it.
#include "onlinewindow.h"

#include <QStatusBar>
#include <QTest>

#include <functional>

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

// The box waits for the player while the window's events run: the rating must not be said
// over it, nor lost when an ending the server reports used to close the window after it.
TEST_F(OnlineWindow, TheRatingIsSaidOnceTheEndingsBoxIsClosedAndTheWindowStaysForARematch) {
    const struct {
        const char *name;
        std::function<void()> end;
        QString box;
    } cases[] = {
        {"resignation", [this] { Receive({"1-ABANDON-"}); },
         "Vencedor: Parabéns, seu oponente abandonou o jogo!"},
        {"time-out",
         [this] {
             server.pollReplies = {"150||1|tempo"};
             Tick(window->online.GamePollTimer());
         },
         "Vencedor: O tempo de Bia acabou. Você venceu por tempo."},
        {"result from the server",
         [this] {
             server.pollReplies = {"150||1"};
             Tick(window->online.GamePollTimer());
         },
         "Vencedor: Parabéns, você ganhou o jogo!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server = {};
        server.history = HistoryOf1234(true);
        Open({"0", "1234", "7", "9", "Bia", "Ana", "600+5", "1"});
        Settle();
        dialogs.shown.clear();
        speech.lines.clear();
        bool saidWhileOpen = false;
        dialogs.whileInformed = [&] {
            // As behind a modal box: the window's events and timers go on.
            QTest::qWait(200);
            saidWhileOpen = speech.lines.join('|').contains(kWords);
        };
        // The ending's sound is still heard when the game's end is known: the box waits for it.
        speech.clipsLast = true;
        c.end();
        Settle();
        speech.clipsLast = false;
        speech.sounding = false;
        ASSERT_TRUE(WaitForSaid(speech, "text " + kWords))
            << speech.lines.join(" / ").toStdString();
        dialogs.whileInformed = nullptr;
        EXPECT_FALSE(saidWhileOpen);
        EXPECT_EQ(dialogs.shown, QStringList({c.box}));
        EXPECT_EQ(speech.lines.count("text " + kWords), 1)
            << speech.lines.join(" / ").toStdString();
        ASSERT_TRUE(window->isVisible());
        // The rematch is offered from the window that stayed.
        // (The last case's window left its game when this one opened.)
        const auto asked = server.PostsTo("xadrez/chrevanche.asp").size();
        server.rematchReplies = {{true, "1|0", {}, 200, {}}};
        window->MenuItem("Revanche")->trigger();
        Settle();
        EXPECT_EQ(server.PostsTo("xadrez/chrevanche.asp").size(), asked + 1);
        EXPECT_TRUE(speech.lines.contains("text Proposta de revanche enviada a Bia."))
            << speech.lines.join(" / ").toStdString();
    }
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
