/*
 * Drives TKTComm against FakeRelay, an in-memory relay page that can lose writes, lose replies,
 * answer polls with error pages, close the game or end the session. Each test sets the fake's
 * counters, writes with RelaySend and SendWaiting, reads with RelayPoll, then checks the lines the
 * fake stored, the requests it saw and the callbacks raised. Writes go to env.asp and polls to
 * rec.asp with an indexpos of lines already received, so each poll reads back only fresh lines; a
 * write whose outcome is unknown is settled by that read-back instead of being written again.
 * TRequestQueue's oldest-first order is checked last.
 */
#include "ktcomm.h"
#include "requestqueue.h"

#include <gtest/gtest.h>

namespace {

/// A relay page in memory that can fail in the ways a network does.
struct FakeRelay {
    // The lines stored on the relay, in order; a poll returns those from its indexpos on.
    QStringList lines;
    QStringList posts;    ///< "page body" of every request
    int writesLost = 0;   ///< writes that fail before reaching the relay
    int repliesLost = 0;  ///< writes stored whose reply never arrives
    int pollsFailing = 0; ///< polls answered with an error page
    // Status of the error page a failing poll gets; a 200 is tried too, so the page's content, not
    // only its status, must mark the poll as failed.
    int errorStatus = 500;
    QString writeAnswer = "OK";         ///< the page a stored write is answered with
    int writeStatus = 200;              ///< 409 once the game takes no more lines
    bool sessionEnded = false;          ///< every request refused for want of a session
    std::function<void()> whileWriting; ///< runs once inside the next write's wait

    TPageReply Post(const QString &url, const QString &body) {
        posts.append(url.section('/', 3) + " " + body);
        // An ended session answers every request, write or poll, before any other check.
        if (sessionEnded)
            return {true, "", {}, 403, kNoSessionRefusal};
        TPageReply reply;
        const QString value = body.section('=', -1);
        if (url.endsWith("/includes/env.asp")) {
            // The hook is cleared before it runs, so a write started from inside it does not run
            // it again.
            if (whileWriting)
                std::exchange(whileWriting, nullptr)();
            // Checked before writesLost, so a closed game refuses a write even while writes are
            // set to be lost.
            if (writeStatus != 200)
                return {true, "", {}, writeStatus, "game closed: the game is over"};
            if (writesLost > 0) {
                --writesLost;
                reply.error = "connection refused";
                return reply;
            }
            // The stored line is the body after "&msg=", exactly as sent, so any change to its
            // blanks is made by TKTComm before posting.
            lines.append(body.section("&msg=", 1));
            // The line is already stored here but the caller sees an error: the write whose
            // outcome is in doubt.
            if (repliesLost > 0) {
                --repliesLost;
                reply.error = "connection reset";
                return reply;
            }
            reply = {true, writeAnswer, {}, 200, {}};
            return reply;
        }
        // A failed poll gets an HTML page, which must not be taken for relay lines.
        if (pollsFailing > 0) {
            --pollsFailing;
            return {true, "<html><body>Erro</body></html>", {}, errorStatus, {}};
        }
        // Example: two stored lines and indexpos=0 give "Brancas=Ana<BR>Pretas=Bia"; indexpos=2
        // gives only what came later, or "<NOT>" if nothing did.
        const QStringList fresh = lines.mid(value.toInt());
        return {true, fresh.isEmpty() ? "<NOT>" : fresh.join("<BR>"), {}, 200, {}};
    }
};

class RelayComponent : public ::testing::Test {
protected:
    RelayComponent() {
        kt.SetSiteUrl("http://relay");
        kt.SetPath("\\xadrez\\games\\");
        kt.SetFileName("1234.txt");
        kt.OnReceive = [this](const QString &text) { received.append(text); };
        kt.OnTrouble = [this] { ++troubles; };
        kt.OnTroubleOver = [this] { ++troublesOver; };
        kt.SetEnabled(true);
    }

    FakeRelay relay;
    // The transport ignores its int argument and hands every request to the fake.
    TKTComm kt{
        [this](const QString &url, const QString &body, int) { return relay.Post(url, body); }};
    QStringList received;
    int troubles = 0;
    int troublesOver = 0;
};

} // namespace

// The first poll asks from 0 and gets "<NOT>"; the second gets two lines, raised together as one
// text joined by "\n"; the third asks from 2 and gets only the new line.
TEST_F(RelayComponent, PollsFromTheLinesAlreadyReceived) {
    kt.RelayPoll();
    EXPECT_TRUE(received.isEmpty()); // "<NOT>" raises nothing
    relay.lines = {"Brancas=Ana", "Pretas=Bia"};
    kt.RelayPoll();
    EXPECT_EQ(received, QStringList({"Brancas=Ana\nPretas=Bia"}));
    relay.lines.append("0-PLAY-E2E4-8500");
    kt.RelayPoll();
    EXPECT_EQ(received.last(), "0-PLAY-E2E4-8500");
    EXPECT_EQ(relay.posts,
              QStringList({"includes/rec.asp arq=\\xadrez\\games\\1234.txt&indexpos=0",
                           "includes/rec.asp arq=\\xadrez\\games\\1234.txt&indexpos=0",
                           "includes/rec.asp arq=\\xadrez\\games\\1234.txt&indexpos=2"}));
}

// Whatever the status, an error page adds nothing to ReceivedLines, and the next good poll still
// asks from 0 and gets the line.
TEST_F(RelayComponent, AnErrorPageIsAFailedPollNotNewLines) {
    relay.lines = {"0-PLAY-E2E4-10"};
    for (int status : {404, 500, 200}) {
        relay.pollsFailing = 1;
        relay.errorStatus = status;
        kt.RelayPoll();
        EXPECT_TRUE(received.isEmpty()) << status;
        EXPECT_TRUE(kt.ReceivedLines().isEmpty());
    }
    kt.RelayPoll();
    EXPECT_EQ(received, QStringList({"0-PLAY-E2E4-10"}));
}

// The first write is stored but its reply lost, so SendWaiting holds both lines back; the poll's
// read-back finds the first among the fresh lines, counts it as stored, and only the second is
// written.
TEST_F(RelayComponent, AWriteWithoutReplyIsReadBackAndNeverWrittenTwice) {
    relay.repliesLost = 1;
    kt.RelaySend("0-PLAY-E2E4-10");
    kt.RelaySend("0-EMPATE-");
    kt.SendWaiting();
    EXPECT_EQ(kt.UnsentCount(), 2); // the second waits behind the one in doubt
    kt.RelayPoll();
    EXPECT_EQ(kt.UnsentCount(), 0);
    EXPECT_EQ(relay.lines, QStringList({"0-PLAY-E2E4-10", "0-EMPATE-"}));
}

TEST_F(RelayComponent, LinesWithBlanksAreRecognisedInTheReadBack) {
    // The relay stores blanks as "#"; a server that answers writes without "OK" leaves the
    // read-back to decide, and a line compared with its blanks would be written on every poll.
    for (const QString answer : {"", "<html>gravado</html>"}) {
        SCOPED_TRACE(answer.toStdString());
        FakeRelay server;
        server.writeAnswer = answer;
        TKTComm black(
            [&](const QString &url, const QString &body, int) { return server.Post(url, body); });
        black.SetSiteUrl("http://relay");
        black.SetFileName("1234.txt");
        black.SetEnabled(true);
        // Unlike the fixture, this relay has no path set; the names' blanks come back from the
        // relay as '#'.
        black.RelaySend("Brancas=Ana Maria");
        black.RelaySend("Pretas=João da Silva");
        black.SendWaiting();
        server.lines.append("0-PLAY-E2E4-10");
        black.RelayPoll();
        black.RelaySend("1-PLAY-E7E5-20");
        for (int poll = 0; poll < 5; ++poll)
            black.RelayPoll();
        // Five more polls leave no line unsent and nothing stored twice, so the read-back matched
        // the names in their '#' form.
        EXPECT_EQ(server.lines, QStringList({"Brancas=Ana#Maria", "Pretas=João#da#Silva",
                                             "0-PLAY-E2E4-10", "1-PLAY-E7E5-20"}));
        EXPECT_EQ(black.UnsentCount(), 0);
    }
}

// The reply to the name line is lost; the read-back sees "Brancas=Ana#Maria" and takes it as the
// write in doubt, so no second copy is stored, and ReceivedLines keeps the stored form.
TEST_F(RelayComponent, ALostReplyToALineWithBlanksIsNotWrittenAgain) {
    relay.repliesLost = 1;
    kt.RelaySend("Brancas=Ana Maria");
    kt.SendWaiting();
    kt.RelayPoll();
    kt.RelayPoll();
    EXPECT_EQ(relay.lines, QStringList({"Brancas=Ana#Maria"}));
    EXPECT_EQ(kt.ReceivedLines(), QStringList({"Brancas=Ana#Maria"}));
}

// With a 409 "game closed" answer, the one write is refused and both waiting lines are reported in
// a single call; a line given afterwards is refused without any write, while polls still go out.
TEST_F(RelayComponent, AGameThatTakesNoMoreLinesRefusesThemOnceAndForAll) {
    QStringList refused;
    int reports = 0;
    kt.OnLinesRefused = [&](const std::vector<RefusedRelayLine> &lines) {
        ++reports;
        for (const RefusedRelayLine &line : lines) {
            EXPECT_EQ(line.reason, RelayLineRefusal::GameClosed);
            refused.append(line.line);
        }
    };
    relay.writeStatus = 409;
    kt.RelaySend("1-PLAY-E7E5-20");
    kt.RelaySend("1-EMPATE-");
    kt.SendWaiting();
    // Taken after the one refused write, so the three polls below should be the only requests that
    // follow.
    const qsizetype asked = relay.posts.size();
    kt.RelaySend("1-ABANDON-");
    kt.SendWaiting();
    for (int poll = 0; poll < 3; ++poll)
        kt.RelayPoll();
    EXPECT_EQ(refused, QStringList({"1-PLAY-E7E5-20", "1-EMPATE-", "1-ABANDON-"}));
    EXPECT_EQ(reports, 2); // the two waiting lines together, then the one given later
    EXPECT_EQ(relay.posts.filter("env.asp").size(), 1) << "no write after the refusal";
    EXPECT_EQ(relay.posts.size(), asked + 3); // the polls go on
    EXPECT_EQ(kt.UnsentCount(), 0);
}

// Three writes are lost across the first SendWaiting and the retries that follow working polls; a
// poll whose read fails retries nothing. Once writes get through, both lines go out in their
// order, after the opponent's line that arrived meanwhile.
TEST_F(RelayComponent, UnsentLinesAreRetriedInOrderUntilStored) {
    relay.writesLost = 3;
    kt.RelaySend("0-PLAY-E2E4-10");
    kt.RelaySend("0-PLAY-D2D4-20");
    kt.SendWaiting();
    relay.pollsFailing = 1;
    kt.RelayPoll(); // no read-back, no retry
    EXPECT_TRUE(relay.lines.isEmpty());
    kt.RelayPoll();
    kt.RelayPoll();
    EXPECT_EQ(kt.UnsentCount(), 2);
    relay.lines.append("1-PLAY-E7E5-30"); // the opponent's line comes in between
    kt.RelayPoll();
    EXPECT_EQ(kt.UnsentCount(), 0);
    EXPECT_EQ(relay.lines, QStringList({"1-PLAY-E7E5-30", "0-PLAY-E2E4-10", "0-PLAY-D2D4-20"}));
}

// A "0-EMPATE-" received before the send is not taken as proof that the new one was stored, so the
// lost write is sent again and the relay ends with two copies.
TEST_F(RelayComponent, AnIdenticalEarlierLineDoesNotCountAsTheOneInDoubt) {
    relay.lines = {"0-EMPATE-"};
    kt.RelayPoll();
    relay.writesLost = 1;
    kt.RelaySend("0-EMPATE-");
    kt.SendWaiting();
    kt.RelayPoll();
    EXPECT_EQ(relay.lines, QStringList({"0-EMPATE-", "0-EMPATE-"}));
}

// With TroubleAfterMs at 0, trouble is raised at once; three failing polls raise it once, and
// after a working poll, a lost write raises it a second time.
TEST_F(RelayComponent, TroubleIsSaidOnceUntilTheRelayWorksAgain) {
    kt.TroubleAfterMs = 0;
    relay.pollsFailing = 3;
    kt.RelayPoll();
    kt.RelayPoll();
    EXPECT_EQ(troubles, 1);
    kt.RelayPoll();
    kt.RelayPoll(); // works
    relay.writesLost = 1;
    kt.RelaySend("0-ABANDON-");
    kt.SendWaiting();
    EXPECT_EQ(troubles, 2);
}

// OnTroubleOver waits until the relay both answers a poll and stores the unsent line, and is
// raised only once after that.
TEST_F(RelayComponent, TheRelayBackIsSaidOnceWhenItsLinesAreWritten) {
    kt.TroubleAfterMs = 0;
    relay.pollsFailing = 2;
    kt.RelayPoll();
    kt.RelayPoll();
    ASSERT_EQ(troubles, 1);
    EXPECT_EQ(troublesOver, 0);
    // The player's line is lost on the way too: not back yet.
    relay.writesLost = 1;
    kt.RelaySend("0-EMPATE-");
    kt.SendWaiting();
    EXPECT_EQ(troublesOver, 0);
    // Read and written: back, once.
    kt.RelayPoll();
    ASSERT_EQ(kt.UnsentCount(), 0);
    EXPECT_EQ(troublesOver, 1);
    kt.RelayPoll();
    EXPECT_EQ(troublesOver, 1) << "said once";
    EXPECT_EQ(troubles, 1);
}

TEST_F(RelayComponent, ARefusedSessionStopsTheRelayAndIsReportedOnce) {
    // Whether the refusal comes to a write or to a poll, no retry follows: without a new
    // login, none could work.
    for (const bool onWrite : {true, false}) {
        SCOPED_TRACE(onWrite ? "write" : "poll");
        FakeRelay fresh;
        fresh.sessionEnded = true;
        int refusals = 0;
        TKTComm comm(
            [&](const QString &url, const QString &body, int) { return fresh.Post(url, body); });
        comm.SetSiteUrl("http://relay");
        comm.SetFileName("1234.txt");
        comm.OnSessionRefused = [&] { ++refusals; };
        comm.TroubleAfterMs = 0;
        comm.OnTrouble = [&] { ADD_FAILURE() << "a refused session is not a lost connection"; };
        comm.SetEnabled(true);
        if (onWrite) {
            comm.RelaySend("0-PLAY-E2E4-10");
            comm.SendWaiting();
        } else {
            comm.RelayPoll();
        }
        // Counted after the refusal, so the send, poll and SendLastLineNow below must add no
        // request, and the refusal is reported only once.
        const qsizetype asked = fresh.posts.size();
        comm.RelaySend("0-MATE-");
        comm.SendWaiting();
        comm.RelayPoll();
        comm.SendLastLineNow();
        EXPECT_EQ(fresh.posts.size(), asked);
        EXPECT_EQ(refusals, 1);
        EXPECT_TRUE(comm.SessionRefused());
    }
}

// The hook runs inside the post of the first move: the abandon line is sent at once,
// SendLastLineNow returns true only on the first of three calls, and the relay stores the abandon
// before the move whose write was under way.
TEST_F(RelayComponent, TheLastLineGoesOutFromInsideAWriteWithoutTouchingIt) {
    // The window closes (and resigns) while its own move is being written.
    QList<bool> sent;
    relay.whileWriting = [&] {
        kt.RelaySend("0-ABANDON-");
        for (int attempt = 0; attempt < 3; ++attempt)
            sent.append(kt.SendLastLineNow());
    };
    kt.RelaySend("0-PLAY-E2E4-10");
    kt.SendWaiting();
    EXPECT_EQ(sent, QList<bool>({true, false, false}));
    EXPECT_EQ(relay.lines, QStringList({"0-ABANDON-", "0-PLAY-E2E4-10"}));
    EXPECT_EQ(kt.UnsentCount(), 0);
}

// With an empty file name, neither sending nor polling makes a request.
TEST_F(RelayComponent, NothingHappensWithoutAFileName) {
    kt.SetFileName("");
    kt.RelaySend("0-MATE-");
    kt.SendWaiting();
    kt.RelayPoll();
    EXPECT_TRUE(relay.posts.isEmpty());
}

// Disabled, the component still retries the lost write after the poll, but received lines go
// nowhere.
TEST_F(RelayComponent, OnceDisabledItStillWritesButHandsNothingOn) {
    kt.SetEnabled(false);
    relay.lines = {"1-PLAY-E7E5-10"};
    relay.writesLost = 1;
    kt.RelaySend("0-MATE-");
    kt.SendWaiting();
    kt.RelayPoll();
    EXPECT_EQ(relay.lines, QStringList({"1-PLAY-E7E5-10", "0-MATE-"}));
    EXPECT_TRUE(received.isEmpty());
}

// Each entry is kept as "url|body"; Entries().first() is the newest, while Oldest is the first
// pushed.
TEST(RequestQueue, SendsTheOldestFirst) {
    TRequestQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push("http://h/xadrez/chsetlance.asp", "txtcod=1.txt&txtid=1&txtply=E2E4&");
    queue.Push("http://h/xadrez/chsetlance.asp", "txtcod=1.txt&txtid=1&txtply=D2D4&");
    EXPECT_EQ(queue.Entries().first(),
              "http://h/xadrez/chsetlance.asp|txtcod=1.txt&txtid=1&txtply=D2D4&");
    const TRequestQueue::Item oldest = TRequestQueue::Split(queue.Oldest());
    EXPECT_EQ(oldest.url, "http://h/xadrez/chsetlance.asp");
    EXPECT_EQ(oldest.body, "txtcod=1.txt&txtid=1&txtply=E2E4&");
    queue.RemoveOldest();
    EXPECT_EQ(queue.Size(), 1);
    queue.RemoveOldest();
    // RemoveOldest on an empty queue is allowed and leaves it empty.
    queue.RemoveOldest();
    EXPECT_TRUE(queue.IsEmpty());
    // Text without '|' splits into a url that is the whole text.
    EXPECT_EQ(TRequestQueue::Split("sem barra").url, "sem barra");
}
