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

} // namespace
