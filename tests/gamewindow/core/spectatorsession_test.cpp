// Watching a game without a display: the moves heard as they come, the ending told in
// words once, the clocks from the server, and nothing sent but reads.
#include "casefile.h"
#include "chess.h"
#include "endingwords.h"
#include "pagefetch.h"
#include "recordingspeaker.h"
#include "session.h"
#include "spectatorsession.h"
#include "watchstate.h"
#include "wiretext.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

/// The spectators' page in memory: a relay, the game's state, and every body posted.
struct FakeWatchPage {
    QStringList relay;
    QString state = "jogando||";
    QStringList posts;
    int status = 200;
    QString refusal;

    TPageReply Post(const QString &url, const QString &body) {
        posts.append(url.section('/', 3) + " " + body);
        if (status != 200)
            return {true, "", {}, status, refusal};
        const QString act = body.section("act=", 1).section('&', 0, 0);
        if (act == "lances") {
            const QStringList fresh =
                relay.mid(body.section("indexpos=", 1).section('&', 0, 0).toInt());
            return {true, fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>"), {}, 200, {}};
        }
        if (act == "estado")
            return {true, state, {}, 200, {}};
        return {true, "OK", {}, 200, {}};
    }
};

class Watching : public ::testing::Test {
protected:
    Watching() {
        session.OnSayText = [this](const QString &text) { texts.append(text); };
        session.OnEnded = [this](const QString &words) { endings.append(words); };
    }
    ~Watching() override { TChess::SetSpeechMuted(true); }

    void Start(const QString &white = "Ana", const QString &black = "Bia") {
        TChess::SetSpeechMuted(false);
        session.Start({42, white, black});
    }
    /// The clip sequences said since the last call.
    QStringList NewlySaid() {
        const QStringList said = speech.Said().mid(saidBefore);
        saidBefore = speech.Said().size();
        return said;
    }

    quint32 now = 50000;
    FakeWatchPage page;
    SpeechRecord speech;
    TChess board{std::make_unique<RecordingSpeaker>(speech)};
    SpectatorSession session{
        board, [this] { return now; },
        [this](const QString &url, const QString &body, int) { return page.Post(url, body); },
        "http://site", 1000};
    QStringList texts;
    QStringList endings;
    qsizetype saidBefore = 0;
};

TEST_F(Watching, TheGameSoFarIsPutOnTheBoardQuietlyAndEachNewMoveIsHeard) {
    page.relay = {"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-100", "1-PLAY-E7E5-200"};
    Start();
    EXPECT_EQ(board.PieceAt(E4), 'P') << "e4 holds white's pawn";
    EXPECT_TRUE(NewlySaid().filter("jogar.wav").isEmpty()) << "the moves before are not said";
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), EndingText(EndingWord::WatchingStart).arg("Ana", "Bia") + " " +
                                EndingText(EndingWord::WatchedWhiteTurn));
    page.relay << "0-PLAY-G1F3-300";
    session.ReadTick();
    const QStringList said = NewlySaid();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("jogar.wav")) << said[0].toStdString();
    EXPECT_EQ(board.PieceAt(F3), 'N');
    page.relay << "1-PLAY-B8C6-400";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(C6), 'n');
    EXPECT_FALSE(session.Over());
    // Every request was a read of the spectators' page: nothing was sent for the game.
    for (const QString &post : page.posts)
        EXPECT_TRUE(post.startsWith("xadrez/assistir.asp txtcod=42&act=lances&") ||
                    post.startsWith("xadrez/assistir.asp txtcod=42&act=estado&"))
            << post.toStdString();
}

TEST_F(Watching, APromotionWaitsForItsPiece) {
    page.relay = {"0-PLAY-E2E4-1", "1-PLAY-D7D5-1", "0-PLAY-E4D5-1",
                  "1-PLAY-C7C6-1", "0-PLAY-D5C6-1", "1-PLAY-G8F6-1",
                  "0-PLAY-C6B7-1", "1-PLAY-E7E6-1", "0-PLAY-B7A8-1"};
    Start();
    EXPECT_EQ(board.PieceAt(B7), 'P') << "the pawn waits on b7 for its piece";
    page.relay << "0-PROMOTION-1-n-";
    session.ReadTick();
    EXPECT_EQ(board.PieceAt(A8), 'N');
    EXPECT_EQ(board.PieceAt(B7), ' ');
    EXPECT_FALSE(board.WhiteToMove());
}

TEST_F(Watching, EachEndingIsToldOnceAboutBothPlayers) {
    struct Case {
        const char *name;
        QStringList lines;
        QString state;
        QString words;
    } cases[] = {
        {"mate on the board",
         {"0-PLAY-F2F3-1", "1-PLAY-E7E5-1", "0-PLAY-G2G4-1", "1-PLAY-D8H4-1", "0-MATE-"},
         "fim|2|",
         EndingText(EndingWord::WatchedMate) + " " + WinnerWords(false)},
        {"resignation",
         {"0-PLAY-E2E4-1", "1-ABANDON-"},
         "fim|1|",
         EndingText(EndingWord::WatchedResigned).arg("Bia") + " " + WinnerWords(true)},
        {"draw agreed",
         {"0-PLAY-E2E4-1", "1-EMPATE-", "0-ACEITOEMPATE-"},
         "fim|0|",
         EndingText(EndingWord::WatchedDrawAgreed)},
        {"time-out",
         {"0-PLAY-E2E4-1"},
         "fim|1|tempo|600+0|500000|0|0",
         EndingText(EndingWord::WatchedTimeOut).arg("Bia") + " " + WinnerWords(true)},
        {"interruption",
         {"0-PLAY-E2E4-1"},
         "interrompida|1|",
         EndingText(EndingWord::WatchedInterrupted).arg("Ana")},
        {"aborted", {}, "fim|3|abortada", EndingText(EndingWord::ResultAborted)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWatchPage fresh;
        page = fresh;
        texts.clear();
        endings.clear();
        SpectatorSession watcher{
            board, [this] { return now; },
            [this](const QString &url, const QString &body, int) { return page.Post(url, body); },
            "http://site", 1000};
        watcher.OnEnded = [this](const QString &words) { endings.append(words); };
        TChess::SetSpeechMuted(false);
        watcher.Start({42, "Ana", "Bia"});
        page.relay = c.lines;
        page.state = c.state;
        for (int tick = 0; tick < 2 * SpectatorSession::ReadsPerStateRead; ++tick)
            watcher.ReadTick();
        ASSERT_EQ(endings.size(), 1) << endings.join(" | ").toStdString();
        EXPECT_EQ(endings[0], c.words);
        EXPECT_TRUE(watcher.Over());
        EXPECT_FALSE(watcher.ReadTimer().isActive());
    }
}

TEST_F(Watching, TheClocksAreTheServers) {
    page.relay = {"0-PLAY-E2E4-1"};
    page.state = "jogando|||300+0|280000|300000|2";
    Start();
    ASSERT_TRUE(session.ClockRead());
    EXPECT_EQ(session.Clock().Figure(true, now), 280000);
    EXPECT_EQ(session.Clock().Figure(false, now), 300000);
    now += 4000;
    EXPECT_EQ(session.Clock().Figure(false, now), 296000) << "black's clock runs on";
    EXPECT_EQ(session.Clock().Figure(true, now), 280000);
}

TEST_F(Watching, ARefusalIsSaidOnceAndLeavingFreesTheSeat) {
    page.status = 409;
    page.refusal = "the game has all the spectators it takes";
    Start();
    for (int tick = 0; tick < 3; ++tick)
        session.ReadTick();
    EXPECT_EQ(texts, QStringList{EndingText(EndingWord::WatchRefusedFull)});
    page.status = 403;
    page.refusal = kNoSessionRefusal;
    session.ReadTick();
    EXPECT_EQ(texts.last(), EndingText(EndingWord::WatchRefusedSession));
    page.status = 200;
    session.Leave();
    EXPECT_EQ(page.posts.last(), "xadrez/assistir.asp txtcod=42&act=sair&indexpos=0&");
    EXPECT_FALSE(session.ReadTimer().isActive());
}

// The spectator's words and the state reply, as the page's tests read them too.
TEST(WatchCases, EachEndingInTheWordsThePageSays) {
    static const std::map<QString, WatchedEnd> ends = {
        {"Mate", WatchedEnd::Mate},
        {"Resigned", WatchedEnd::Resigned},
        {"DrawAgreed", WatchedEnd::DrawAgreed},
        {"DrawnOnTheBoard", WatchedEnd::DrawnOnTheBoard},
        {"TimeOut", WatchedEnd::TimeOut},
        {"Interrupted", WatchedEnd::Interrupted},
        {"Result", WatchedEnd::Result},
        {"Aborted", WatchedEnd::Aborted},
    };
    const QJsonArray cases = CaseList("watch-cases.json", "endings");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto end = ends.find(c["end"].toString());
        ASSERT_NE(end, ends.end()) << CaseText(c);
        EXPECT_EQ(WatchedEndingWords(end->second, c["white"].toBool(), "Ana", "Bia",
                                     c["detail"].toString()),
                  c["text"].toString())
            << CaseText(c);
    }
}

TEST(WatchCases, StateRepliesReadAsThePageReadsThem) {
    const QJsonArray cases = CaseList("watch-cases.json", "states");
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue c : cases) {
        const auto state = ParseWatchState(Utf8(c["reply"].toString()));
        ASSERT_EQ(state.has_value(), c["valid"].toBool()) << CaseText(c);
        if (!state)
            continue;
        EXPECT_EQ(WriteWatchState(*state).substr(0, WriteWatchState(*state).find('|')),
                  Utf8(c["stage"].toString()))
            << CaseText(c);
        EXPECT_EQ(state->result, Utf8(c["result"].toString())) << CaseText(c);
        EXPECT_EQ(state->reason, Utf8(c["reason"].toString())) << CaseText(c);
        EXPECT_EQ(state->clock ? WriteClockReply(*state->clock) : std::string(),
                  Utf8(c["clock"].toString()))
            << CaseText(c);
    }
}

} // namespace
