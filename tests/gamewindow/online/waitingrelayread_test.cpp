// The relay component's waiting reads against a relay in memory whose held reads the test
// answers, fails or lets the component cut: a line that comes during the wait is handed on
// at once and the next wait asks from after it, the player's line cuts the wait and goes out
// at once, failed reads come again at once and then after growing pauses, a server that holds
// nothing is polled at the interval, news of the game pages is handed on, and a refused wait
// turns the relay back to polling. No line is lost or handed on twice.
#include "ktcomm.h"

#include <gtest/gtest.h>

namespace {

const QString File = "arq=\\xadrez\\games\\1234.txt";

TPageReply Page(const QString &body, bool gameNews = false) {
    TPageReply reply{true, body, {}, 200};
    reply.gameNews = gameNews;
    return reply;
}

/// A relay whose plain requests are answered at once and whose waiting reads wait for the
/// test.
struct HoldingRelay {
    QStringList lines;
    /// "page body" of every plain request, and the body of every waiting read.
    QStringList posts;
    QStringList heldReads;
    QList<int> heldTimeOuts;
    int cuts = 0;
    std::function<void(const TPageReply &)> held;

    TPageReply Post(const QString &url, const QString &body) {
        posts.append(url.section('/', 3) + " " + body);
        if (url.endsWith("/includes/env.asp")) {
            lines.append(body.section("&msg=", 1));
            return Page("OK");
        }
        return Page(From(Index(body)));
    }

    HeldPoster Poster() {
        return [this](const QString &, const QString &body, int timeOutMs,
                      std::function<void(const TPageReply &)> done) -> std::function<void()> {
            heldReads.append(body);
            heldTimeOuts.append(timeOutMs);
            held = std::move(done);
            return [this] {
                ++cuts;
                Answer({false, {}, "cut"});
            };
        };
    }

    bool Holding() const { return held != nullptr; }
    /// Ends the held read with `reply`.
    void Answer(const TPageReply &reply) {
        if (const auto done = std::exchange(held, nullptr))
            done(reply);
    }
    /// Ends the held read with the relay's lines from where it asked.
    void AnswerWithLines() { Answer(Page(From(Index(heldReads.last())))); }

    static int Index(const QString &body) {
        return body.section("indexpos=", 1).section('&', 0, 0).toInt();
    }

    QString From(qsizetype index) const {
        const QStringList fresh = lines.mid(index);
        return fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>");
    }
};

class WaitingRelayRead : public ::testing::Test {
protected:
    WaitingRelayRead() {
        kt.SetSiteUrl("http://relay");
        kt.SetPath("\\xadrez\\games\\");
        kt.SetFileName("1234.txt");
        kt.SetHeldPoster(relay.Poster());
        kt.OnReceive = [this](const QString &text) { received += text.split('\n'); };
        kt.OnGameNews = [this] { ++news; };
        kt.SetEnabled(true);
        kt.SetWaitSeconds(25);
    }

    HoldingRelay relay;
    TKTComm kt{
        [this](const QString &url, const QString &body, int) { return relay.Post(url, body); }};
    QStringList received;
    int news = 0;
};

} // namespace

TEST_F(WaitingRelayRead, ALineThatComesDuringTheWaitIsHandedOnAtOnceAndTheNextWaitFollows) {
    kt.Follow();
    ASSERT_TRUE(relay.Holding());
    EXPECT_TRUE(kt.Holding());
    EXPECT_FALSE(kt.Busy()) << "a held read does not hold the window";
    EXPECT_EQ(relay.heldReads, QStringList({File + "&indexpos=0&espera=25"}));
    EXPECT_GT(relay.heldTimeOuts.last(), 25000) << "the time-out exceeds the wait";
    relay.lines = {"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-10"};
    relay.AnswerWithLines();
    EXPECT_EQ(received, QStringList({"Brancas=Ana", "Pretas=Bia", "0-PLAY-E2E4-10"}));
    EXPECT_FALSE(kt.Holding());
    EXPECT_EQ(kt.NextPauseMs(), 0);
    kt.Follow();
    EXPECT_EQ(relay.heldReads.last(), File + "&indexpos=3&espera=25");
    EXPECT_TRUE(relay.posts.isEmpty()) << "no read is made but the held ones";
}

TEST_F(WaitingRelayRead, ThePlayersLineCutsTheWaitGoesOutAtOnceAndIsReadBackOnce) {
    kt.Follow();
    kt.RelaySend("1-PLAY-E7E5-20");
    kt.SendWaiting(); // as the event loop runs it, right after the move
    EXPECT_EQ(relay.cuts, 1);
    EXPECT_FALSE(relay.Holding());
    EXPECT_EQ(relay.lines, QStringList({"1-PLAY-E7E5-20"}));
    EXPECT_EQ(kt.UnsentCount(), 0);
    EXPECT_EQ(kt.NextPauseMs(), 0) << "the next wait follows the write at once";
    kt.Follow();
    EXPECT_EQ(relay.heldReads.last(), File + "&indexpos=0&espera=25");
    relay.lines.append("0-PLAY-G1F3-30");
    relay.AnswerWithLines();
    kt.Follow();
    EXPECT_EQ(kt.ReceivedLines(), QStringList({"1-PLAY-E7E5-20", "0-PLAY-G1F3-30"}));
    EXPECT_EQ(relay.lines, QStringList({"1-PLAY-E7E5-20", "0-PLAY-G1F3-30"}));
    EXPECT_EQ(relay.posts.filter("env.asp").size(), 1);
}

TEST_F(WaitingRelayRead, AFailedWaitComesAgainAtOnceThenAfterGrowingPausesAndLosesNoLine) {
    const QList<int> pauses = {0, 1000, 2000, 4000};
    for (int failure = 0; failure < pauses.size(); ++failure) {
        kt.Follow();
        ASSERT_TRUE(relay.Holding());
        if (failure == 1)
            relay.lines.append("0-PLAY-E2E4-10"); // stored while the reads fail
        relay.Answer({false, {}, "Connection reset"});
        EXPECT_EQ(kt.NextPauseMs(), pauses[failure]) << failure;
    }
    kt.Follow();
    relay.AnswerWithLines();
    EXPECT_EQ(kt.NextPauseMs(), 0);
    kt.Follow();
    relay.lines.append("0-PLAY-D2D4-20");
    relay.AnswerWithLines();
    EXPECT_EQ(received, QStringList({"0-PLAY-E2E4-10", "0-PLAY-D2D4-20"}));
    for (const QString &read : relay.heldReads.mid(0, pauses.size() + 1))
        EXPECT_EQ(read, File + "&indexpos=0&espera=25");
}

TEST_F(WaitingRelayRead, AServerThatHoldsNothingIsPolledAtTheIntervalNotInALoop) {
    kt.SetInterval(1000);
    QList<int> pauses;
    for (int read = 0; read < 4; ++read) {
        kt.Follow();
        relay.AnswerWithLines(); // "<NOT>" at once
        pauses.append(kt.NextPauseMs());
    }
    EXPECT_EQ(pauses, QList<int>({0, 1000, 1000, 1000}));
    EXPECT_FALSE(kt.ServerHolds());
    EXPECT_EQ(news, 0);
}

TEST_F(WaitingRelayRead, NewsOfTheGamePagesIsHandedOnAfterTheLinesAndRepeatedNewsIsPaced) {
    kt.Follow();
    relay.Answer(Page("<NOT>", true));
    EXPECT_EQ(news, 1);
    EXPECT_TRUE(kt.ServerHolds());
    EXPECT_EQ(kt.NextPauseMs(), 0);
    kt.Follow();
    relay.Answer(Page("<NOT>", true)); // the news is still there: the game did not end here
    EXPECT_EQ(news, 2);
    EXPECT_EQ(kt.NextPauseMs(), 1000);
}

TEST_F(WaitingRelayRead, ARefusedWaitTurnsTheRelayBackToPolling) {
    for (const int status : {429, 400}) {
        SCOPED_TRACE(status);
        HoldingRelay server;
        TKTComm comm(
            [&](const QString &url, const QString &body, int) { return server.Post(url, body); });
        comm.SetSiteUrl("http://relay");
        comm.SetPath("\\xadrez\\games\\");
        comm.SetFileName("1234.txt");
        comm.SetHeldPoster(server.Poster());
        comm.SetEnabled(true);
        comm.SetWaitSeconds(25);
        comm.SetInterval(700);
        comm.Follow();
        server.Answer({true, "limite", {}, status, "too many waiting reads"});
        EXPECT_EQ(comm.NextPauseMs(), 700);
        server.lines = {"0-PLAY-E2E4-10"};
        comm.Follow();
        EXPECT_FALSE(server.Holding());
        EXPECT_EQ(server.heldReads.size(), 1);
        EXPECT_EQ(server.posts, QStringList({"includes/rec.asp " + File + "&indexpos=0"}));
        EXPECT_EQ(comm.ReceivedLines(), QStringList({"0-PLAY-E2E4-10"}));
    }
}

TEST_F(WaitingRelayRead, AReadAskedForNowCutsTheWaitAndReadsAtOnce) {
    // The game pages tell of a mate: the mating move's line is read before the ending.
    kt.Follow();
    relay.lines = {"0-PLAY-D8H4-10"};
    kt.RelayPoll();
    EXPECT_EQ(relay.cuts, 1);
    EXPECT_EQ(received, QStringList({"0-PLAY-D8H4-10"}));
    EXPECT_EQ(relay.posts, QStringList({"includes/rec.asp " + File + "&indexpos=0"}));
}

TEST_F(WaitingRelayRead, NoWaitBeforeItIsSetNorOnceTheGameNoLongerReads) {
    TKTComm polling(
        [this](const QString &url, const QString &body, int) { return relay.Post(url, body); });
    polling.SetFileName("1234.txt");
    polling.SetHeldPoster(relay.Poster());
    polling.SetEnabled(true);
    polling.Follow();
    EXPECT_TRUE(relay.heldReads.isEmpty()) << "no wait set: the relay is polled";
    EXPECT_EQ(polling.NextPauseMs(), polling.Interval());
    kt.Follow();
    ASSERT_TRUE(relay.Holding());
    kt.SetEnabled(false);
    EXPECT_FALSE(relay.Holding()) << "an ended game's read is cut";
    EXPECT_FALSE(kt.Holding());
}

TEST_F(WaitingRelayRead, AWaitThePosterCannotCutAtOnceIsLeftAndItsLateReplyIgnored) {
    kt.Follow();
    relay.Answer({false, {}, "Connection reset"}); // one failure: the next would be paced
    std::function<void(const TPageReply &)> late;
    kt.SetHeldPoster(
        [&](const QString &, const QString &, int, std::function<void(const TPageReply &)> done) {
            late = std::move(done);
            return std::function<void()>([] {});
        });
    kt.Follow();
    ASSERT_TRUE(kt.Holding());
    kt.RelaySend("1-PLAY-E7E5-20");
    kt.SendWaiting();
    EXPECT_FALSE(kt.Holding());
    EXPECT_EQ(relay.lines, QStringList({"1-PLAY-E7E5-20"}));
    EXPECT_EQ(kt.NextPauseMs(), 0) << "a cut, not a failure";
    relay.lines.prepend("0-PLAY-E2E4-10"); // what the late reply would bring
    late(Page("0-PLAY-E2E4-10"));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(kt.ReceivedLines().isEmpty());
}
