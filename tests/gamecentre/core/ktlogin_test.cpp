#include "handticker.h"
#include "ktlogin.h"

#include <gtest/gtest.h>

namespace {

struct Sent {
    QString url;
    QString body;
    int timeOut = 0;
    bool timerOn = false; ///< the timer's last switch when the request went out
};

class PresenceCycle : public ::testing::Test {
protected:
    PresenceCycle() {
        auto timer = std::make_unique<HandTicker>(switches);
        fakeTimer = timer.get();
        ktlog = std::make_unique<TKTLogin>(
            std::move(timer), [this](const QString &url, const QString &body, int timeOut) {
                sent.append({url, body, timeOut, !switches.isEmpty() && switches.last()});
                if (whileSending)
                    whileSending();
                return replies.isEmpty() ? TPageReply{false, "Default.htm", "sem rede"}
                                         : replies.takeFirst();
            });
        ktlog->URL = "http://s/xadrez/logs.asp";
        ktlog->GamesURL = "http://s/xadrez/games.asp";
        ktlog->SetUserCode(7);
        ktlog->OnPing = [this] { ++pings; };
        ktlog->OnSessionEnded = [this] { ++sessionEnds; };
    }

    QList<bool> switches;
    HandTicker *fakeTimer = nullptr;
    QList<Sent> sent;
    QList<TPageReply> replies;
    std::function<void()> whileSending;
    int pings = 0;
    int sessionEnds = 0;
    std::unique_ptr<TKTLogin> ktlog;
};

TEST_F(PresenceCycle, APingRunsWithTheTimerOffAndArmsItAfterwards) {
    replies.append({true, "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n", {}});
    ktlog->Start();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].url, "http://s/xadrez/logs.asp");
    EXPECT_EQ(sent[0].body, "txtcod=7&act=ping&txtdesafios=1&")
        << "every ping asks for the open challenges";
    EXPECT_EQ(sent[0].timeOut, 40000);
    EXPECT_FALSE(sent[0].timerOn);
    EXPECT_EQ(switches, QList<bool>({false, true}));
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(ktlog->Table().UserCount(), 1);
    EXPECT_EQ(TKTLogin::kPingIntervalMs, 15000);

    // The timer's tick is the next ping; a failed one keeps the table and still reports.
    fakeTimer->OnTick();
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(ktlog->Table().UserCount(), 1);
    EXPECT_EQ(switches, QList<bool>({false, true, false, true}));
}

TEST_F(PresenceCycle, InvitationStepsAndLogoff) {
    ktlog->SendInvite(12);
    ktlog->SendCancel(40);
    ktlog->SendStart(40, 4);
    ktlog->Logoff();
    const QStringList bodies = {"txtcod=7&txtcod2=12&act=new&", "txtcod=40&act=remove&",
                                "txtcod=40&txtcod2=4&act=start&", "txtcod=7&act=logoff&"};
    ASSERT_EQ(sent.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sent[i].body, bodies[i]);
    EXPECT_EQ(sent[0].url, "http://s/xadrez/games.asp");
    EXPECT_EQ(sent[3].url, "http://s/xadrez/logs.asp");
    EXPECT_EQ(ktlog->UserCode(), -1);
    EXPECT_EQ(switches.last(), false);
}

TEST_F(PresenceCycle, AStepIsDoneOnlyWhenTheServerTookIt) {
    using Outcome = TKTLogin::Outcome;
    struct Case {
        TPageReply reply;
        Outcome outcome;
    } cases[] = {
        {{true, "OK", {}, 200}, Outcome::Done},
        {{true, "", {}, 200}, Outcome::Done},
        // A time-out or a connection closed without a reply is no acceptance.
        {{false, "Default.htm", "Timed out waiting for response"}, Outcome::Failed},
        {{false, "Default.htm", "Connection closed without a reply"}, Outcome::Failed},
        // Nor is a refusal: the game was cancelled meanwhile, or is no more.
        {{true, "", {}, 409, "not possible in the game's present state"}, Outcome::Failed},
        {{true, "", {}, 404}, Outcome::Failed},
        {{true, "<html>500</html>", {}, 500}, Outcome::Failed},
    };
    for (const Case &c : cases) {
        replies = {c.reply};
        EXPECT_EQ(ktlog->SendStart(40, 1), c.outcome)
            << c.reply.status << " " << c.reply.error.toStdString();
    }
}

TEST_F(PresenceCycle, APingOvertakenByLogoffChangesNothingAndStopsTheCycle) {
    replies.append({true, "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n", {}});
    whileSending = [this] {
        whileSending = nullptr;
        ktlog->Logoff();
    };
    ktlog->Start();
    EXPECT_EQ(pings, 0);
    EXPECT_EQ(ktlog->Table().UserCount(), 0);
    EXPECT_EQ(switches.last(), false);
}

TEST_F(PresenceCycle, ARefusalForWantOfASessionEndsTheCycleOnceWithoutALogoff) {
    replies.append({true, "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n", {}});
    ktlog->Start();
    // A ping runs inside the invitation's wait; the server refuses both.
    TPageReply refused{true, "", {}, 403, kNoSessionRefusal};
    replies = {refused, refused};
    whileSending = [this] {
        whileSending = nullptr;
        fakeTimer->OnTick();
    };
    EXPECT_EQ(ktlog->SendInvite(12), TKTLogin::Outcome::SessionEnded);
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(ktlog->UserCode(), -1);
    EXPECT_EQ(ktlog->Table().UserCount(), 0);
    EXPECT_EQ(switches.last(), false);
    EXPECT_EQ(sent.size(), 3) << "no logoff";
    // A request asked for afterwards (a question answered after the end) goes nowhere, and
    // the end is not told twice.
    replies = {refused};
    EXPECT_EQ(ktlog->SendCancel(40), TKTLogin::Outcome::SessionEnded);
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(sessionEnds, 1);
}

TEST_F(PresenceCycle, AnErrorPageIsAFailedPingThatKeepsTheList) {
    replies.append({true, "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n", {}});
    ktlog->Start();
    const QVector<TUser> shown = ktlog->Table().Users;
    ASSERT_FALSE(shown.isEmpty());
    replies.append({true, "<html><body>502 Bad Gateway</body></html>", {}, 502});
    ktlog->Ping();
    EXPECT_EQ(ktlog->Table().UserCount(), shown.size());
}

/// The presence cycle with held pings, which wait for the test to answer them.
class HeldPresenceCycle : public PresenceCycle {
protected:
    HeldPresenceCycle() {
        ktlog->SetHeldPoster([this](const QString &url, const QString &body, int timeOut,
                                    std::function<void(const TPageReply &)> done) {
            // As the program's poster, which makes one post at a time: a new one cuts the
            // one under way.
            Answer({false, "Default.htm", "Wait for response Cancelled"});
            held.append({url, body, timeOut, !switches.isEmpty() && switches.last()});
            waiting = std::move(done);
            return std::function<void()>([this] {
                ++cuts;
                Answer({false, "Default.htm", "Wait for response Cancelled"});
            });
        });
    }

    // The cycle cuts its held ping as it goes, through this fixture's poster.
    ~HeldPresenceCycle() override { ktlog.reset(); }

    void Answer(const TPageReply &reply) {
        if (const auto done = std::exchange(waiting, nullptr))
            done(reply);
    }

    QList<Sent> held;
    std::function<void(const TPageReply &)> waiting;
    int cuts = 0;
    const QString two = "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n";
    const QString three = "7\tEu\t0\t0\r\n12\tAna\t0\t0\r\n15\tBia\t3\t40\r\n";
};

TEST_F(HeldPresenceCycle, AfterTheFirstPingTheNextAreHeldAndFollowEachOtherAtOnce) {
    replies.append({true, two, {}});
    ktlog->Start();
    ASSERT_EQ(held.size(), 1) << "the held ping follows the first at once";
    EXPECT_EQ(held[0].body, "txtcod=7&act=ping&espera=25&txtdesafios=1&");
    EXPECT_GT(held[0].timeOut, 25000);
    EXPECT_FALSE(held[0].timerOn);
    EXPECT_TRUE(ktlog->Holding());
    // Bia invites the player: the held ping comes back with her at once.
    Answer({true, three, {}, 200});
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(ktlog->Table().UserCount(), 2);
    EXPECT_EQ(held.size(), 2);
    EXPECT_EQ(sent.size(), 1) << "no ping but the held ones";
}

TEST_F(HeldPresenceCycle, AHeldPingBackAtOnceWithNothingNewOrFailedWaitsForTheTimer) {
    // A server that holds nothing answers at once: it is pinged at the interval, not in a loop.
    for (const TPageReply &reply :
         {TPageReply{true, two, {}, 200}, TPageReply{false, "Default.htm", "sem rede"}}) {
        replies = {{true, two, {}}};
        ktlog->Start();
        const qsizetype before = held.size();
        Answer(reply);
        EXPECT_EQ(held.size(), before);
        EXPECT_FALSE(ktlog->Holding());
        EXPECT_EQ(switches.last(), true);
        fakeTimer->OnTick();
        EXPECT_EQ(held.size(), before + 1) << "the tick makes the next held ping";
        Answer({true, three, {}, 200});
    }
}

TEST_F(HeldPresenceCycle, AfterAHeldPingThatFailedTheTickPingsPlainlyBeforeHoldingAgain) {
    // The server counts the list it sent as heard, even when the reply was lost on the way:
    // held again at once, the next ping would wait its whole time over news never heard.
    struct Case {
        TPageReply heldBack;
        bool plainPing;
    };
    for (const auto &[heldBack, plainPing] :
         {Case{{false, "Default.htm", "Timed out waiting for response"}, true},
          Case{{true, two, {}, 200}, false}}) {
        SCOPED_TRACE(heldBack.error.toStdString());
        replies = {{true, two, {}}};
        ktlog->Start();
        Answer(heldBack);
        const qsizetype sentBefore = sent.size();
        const qsizetype heldBefore = held.size();
        replies = {{true, three, {}}};
        fakeTimer->OnTick();
        EXPECT_EQ(sent.size(), sentBefore + (plainPing ? 1 : 0));
        EXPECT_EQ(held.size(), heldBefore + 1) << "a held ping follows";
        EXPECT_TRUE(ktlog->Holding());
        if (plainPing)
            EXPECT_EQ(ktlog->Table().UserCount(), 2) << "the plain ping brought the list";
        ktlog->Logoff();
        ktlog->SetUserCode(7);
    }
}

TEST_F(HeldPresenceCycle, APingAskedForNowCutsTheHeldOneAndARefusedWaitTurnsToPinging) {
    replies.append({true, two, {}});
    ktlog->Start();
    replies.append({true, three, {}});
    ktlog->PingSoon(); // the player has just invited
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].body, "txtcod=7&act=ping&txtdesafios=1&");
    EXPECT_EQ(ktlog->Table().UserCount(), 2);
    EXPECT_EQ(pings, 2) << "the cut ping changed nothing";
    ASSERT_TRUE(ktlog->Holding());
    Answer({true, "limite", {}, 429, "too many waiting reads"});
    EXPECT_EQ(ktlog->Table().UserCount(), 2) << "a refusal keeps the list";
    EXPECT_EQ(switches.last(), true);
    replies.append({true, two, {}});
    fakeTimer->OnTick();
    EXPECT_EQ(sent.last().body, "txtcod=7&act=ping&txtdesafios=1&");
    EXPECT_EQ(held.size(), 2);
}

TEST_F(HeldPresenceCycle, APingAskedForWhileAHeldPingsNewsIsToldLeavesOneHeldPingThatIsTaken) {
    // The window tells the list a held ping brought (a clip, a box, a request that waits with
    // the event loop running); meanwhile the player's Enter sends an invitation, which asks
    // for a ping at once. Whether the held ping brought news or came back with nothing new,
    // one held ping is out afterwards, with the timer off, and its reply is taken.
    const QString four = three + "18\tCris\t0\t0\r\n";
    for (const QString &heldBack : {three, two}) {
        SCOPED_TRACE(heldBack.toStdString());
        replies = {{true, two, {}}};
        ktlog->Start();
        bool invited = false;
        ktlog->OnPing = [&] {
            ++pings;
            if (!std::exchange(invited, true)) {
                replies.append({true, three, {}});
                ktlog->PingSoon();
            }
        };
        const qsizetype before = held.size();
        Answer({true, heldBack, {}, 200});
        EXPECT_TRUE(ktlog->Holding());
        EXPECT_EQ(held.size(), before + 1) << "one held ping follows, not one for each";
        EXPECT_FALSE(switches.last());
        const int pingsBefore = pings;
        Answer({true, four, {}, 200});
        EXPECT_EQ(pings, pingsBefore + 1) << "the reply of the held ping out is taken";
        EXPECT_EQ(ktlog->Table().UserCount(), 3);
        ktlog->OnPing = [this] { ++pings; };
        ktlog->Logoff();
        ktlog->SetUserCode(7);
    }
}

TEST_F(HeldPresenceCycle, LogoffCutsTheHeldPingWhoseLateReplyChangesNothing) {
    replies.append({true, two, {}});
    ktlog->Start();
    ASSERT_TRUE(ktlog->Holding());
    const auto late = waiting;
    ktlog->Logoff();
    EXPECT_EQ(cuts, 1);
    EXPECT_FALSE(ktlog->Holding());
    late({true, three, {}, 200});
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(ktlog->Table().UserCount(), 0);
}

} // namespace
