// The spectator's window on the offscreen platform: the game read from the spectators' page,
// the board's queries answered, and every key or click that would play refused in words.
#include "endingwords.h"
#include "faketicks.h"
#include "mapsettings.h"
#include "recordingspeaker.h"
#include "spectatorwindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class SpectatorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameWindowServices services;
        services.speaker = std::make_unique<RecordingSpeaker>(speech);
        services.settings = std::make_unique<MapSettings>(settings);
        services.ticks = std::make_unique<FakeTicks>(now);
        services.parameters = {"assistir", "42", "Ana", "Bia"};
        // The fake post records the url from its fourth '/' field onward plus the body, for
        // example "xadrez/assistir.asp txtcod=...". It then reads the act field up to the next
        // '&'.
        services.postPage = [this](const QString &url, const QString &body, int) {
            posts.append(url.section('/', 3) + " " + body);
            const QString act = body.section("act=", 1).section('&', 0, 0);
            if (act == "lances") {
                // For "lances" it returns the relay lines from indexpos onward, joined by "<BR>".
                // With indexpos=3 and three lines there is nothing new, so it returns "<NOT>".
                const QStringList fresh =
                    relay.mid(body.section("indexpos=", 1).section('&', 0, 0).toInt());
                return TPageReply{
                    true, fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>"), {}, 200, {}};
            }
            if (act == "estado")
                return TPageReply{true, "jogando|||300+0|280000|300000|2", {}, 200, {}};
            return TPageReply{true, "OK", {}, 200, {}};
        };
        window = std::make_unique<SpectatorWindow>(std::move(services));
        window->show();
        // What the start timer does a second later, at once.
        window->StartWatching();
    }

    // The fake tick clock that FakeTicks reads.
    quint32 now = 10000;
    SpeechRecord speech;
    QMap<QString, QString> settings;
    // Two name lines and one move, E2E4, which the start reads from the relay.
    QStringList relay = {"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-1"};
    QStringList posts;
    std::unique_ptr<SpectatorWindow> window;
};

TEST_F(SpectatorWindowTest, KeysThatWouldPlayAreRefusedAndTheQueriesAnswer) {
    // The start has already read the relay, so White's pawn stands on E4.
    EXPECT_EQ(window->Board().PieceAt(E4), 'P');
    // Any post sent by a key would raise the count above this value.
    const qsizetype sent = posts.size();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } refused[] = {
        {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Space, Qt::ShiftModifier},
        {Qt::Key_F2, Qt::NoModifier},     {Qt::Key_L, Qt::ControlModifier},
        {Qt::Key_E, Qt::ControlModifier}, {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Case &c : refused) {
        speech.lines.clear();
        window->KeyDown(c.key, c.modifiers);
        // Each refused key says the refusal words once and says nothing else.
        EXPECT_EQ(speech.Texts(), QStringList{SpectatorSession::RefusalWords()}) << c.key;
    }
    // The refused keys left the board as it was, with no square picked.
    EXPECT_EQ(window->Board().PieceAt(E4), 'P');
    EXPECT_EQ(window->Board().PickedSquare(), None);
    // The cursor and the queries are the board's.
    speech.lines.clear();
    window->KeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_FALSE(speech.Said().isEmpty());
    speech.lines.clear();
    window->KeyDown(Qt::Key_F12, Qt::NoModifier);
    ASSERT_EQ(speech.Texts().size(), 1);
    // The clock query answers from the fake "estado" reply and sends no post.
    EXPECT_TRUE(speech.Texts()[0].contains("4:40")) << speech.Texts()[0].toStdString();
    EXPECT_EQ(posts.size(), sent) << "no key sent anything";
}

TEST_F(SpectatorWindowTest, MovesAreHeardAndClosingFreesTheSeat) {
    // A new relay line, so the next read of the relay finds one move.
    relay << "1-PLAY-E7E5-1";
    speech.lines.clear();
    // The read tick is called directly rather than waiting for its timer.
    window->Session().ReadTick();
    EXPECT_EQ(window->Board().PieceAt(E5), 'p');
    EXPECT_FALSE(speech.Said().filter("jogar.wav").isEmpty());
    EXPECT_TRUE(window->windowTitle().contains(EndingText(EndingWord::WatchedState)));
    window->close();
    // Closing posts act=sair with the game code 42 from the parameters.
    EXPECT_EQ(posts.last(), "xadrez/assistir.asp txtcod=42&act=sair&indexpos=0&");
}

} // namespace
