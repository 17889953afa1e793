// The puzzle record of a logged-in player on the server, through a fake server: the standing
// the server computes replaces the window's estimate, and an outcome the server has not taken
// is said, kept on this machine and sent again in the order played, never twice at once and
// never lost.
#include "mapsettings.h"
#include "pagefetch.h"
#include "puzzlestanding.h"
#include "serverpuzzlerecord.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A reply that reached the server with status 200 and `body` as its page. The bodies here are a
// standing line (rating, deviation and a third figure, tab-separated) and then a comma list of
// puzzle:outcome pairs. "1623\t90\t0" gives rating 1623 and deviation 90, and with its third
// figure 0 the record is not provisional.
TPageReply Answer(const std::string &body) {
    return {true, QString::fromStdString(body), {}, 200};
}
// A reply that reached the server but was refused. The record chooses what to do from `status` and
// `reason`, as RefusalsAreActedOnByTheirReason traces.
TPageReply Refused(int status, const char *reason) {
    return {true, {}, {}, status, QString::fromUtf8(reason)};
}
// A request that got no answer at all. The fake poster returns it whenever `replies` runs out, so
// a record given no queued replies finds the server unreachable.
const TPageReply NoReply{false, QStringLiteral("Default.htm"), QStringLiteral("sem conexão"), 0};

class ServerPuzzleRecordTest : public ::testing::Test {
protected:
    /// A record of player 15 over the fake server, as a window starts it.
    std::unique_ptr<ServerPuzzleRecord> NewRecord() {
        // Each post is checked to go to the puzzle page and has its body logged. It runs
        // `duringPost` if one is set, then answers with the oldest queued reply, or NoReply when
        // none is left.
        auto record = std::make_unique<ServerPuzzleRecord>(
            [this](const QString &url, const QString &body, int) {
                EXPECT_EQ(url, QStringLiteral("http://site/xadrez/exercicios.asp"));
                bodies.push_back(body.toStdString());
                // The hook runs while the request is still out, as the window's events can during
                // a waiting post. AnOutcomeKeptWhileARequestWaitsIsSentOnceInItsTurn uses it to
                // keep a second outcome mid-request.
                if (duringPost) {
                    auto run = std::move(duringPost);
                    run();
                }
                if (replies.empty())
                    return NoReply;
                TPageReply reply = replies.front();
                replies.pop_front();
                return reply;
            },
            QStringLiteral("http://site"), 15, settings,
            [this](int ms, std::function<void()> work) {
                later.emplace_back(ms, std::move(work));
            });
        record->OnSay = [this](const QString &words) { said.push_back(words.toStdString()); };
        return record;
    }
    /// Runs the retry the record asked for.
    void RunLater() {
        // The record must never have two retries waiting. The list is cleared before the work runs
        // so that a retry the work asks for is the only one seen afterwards.
        ASSERT_EQ(later.size(), 1u);
        auto work = std::move(later.front().second);
        later.clear();
        work();
    }
    std::string Pending() {
        // The outcomes kept on this machine for player 15, as comma-separated id:0/1 pairs in play
        // order. The value is empty once the server has taken them all.
        return settings.Value(QStringLiteral("exercicios.pendentes.15")).toStdString();
    }

    MapSettings settings;
    std::deque<TPageReply> replies;
    std::vector<std::string> bodies;
    std::vector<std::pair<int, std::function<void()>>> later;
    std::vector<std::string> said;
    std::function<void()> duringPost;
};

TEST_F(ServerPuzzleRecordTest, TheServersStandingReplacesTheWindowsEstimate) {
    auto record = NewRecord();
    replies = {Answer("1623\t90\t0\r\n1a2b3c4d:1,00ff0a9e:0\r\n")};
    record->Start();
    EXPECT_EQ(bodies, std::vector<std::string>{"txtcod=15&act=ler&"});
    EXPECT_EQ(record->Rating().rating, 1623);
    EXPECT_EQ(record->Rating().deviation, 90);
    EXPECT_FALSE(record->Provisional());
    EXPECT_EQ(record->Outcome("1a2b3c4d"), true);
    EXPECT_EQ(record->Outcome("00ff0a9e"), false);
    EXPECT_EQ(record->Outcome("0badcafe"), std::nullopt);

    replies = {Answer("1640\t88\t0\r\n1a2b3c4d:1,00ff0a9e:0,0badcafe:1\r\n")};
    // The third argument is the window's own estimate (rating 1700, deviation 80). The reply's
    // 1640 must win over it.
    record->Keep("0badcafe", true, {1700, 80, 0.06});
    EXPECT_EQ(bodies.back(), "txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=1&");
    EXPECT_EQ(record->Rating().rating, 1640) << "the server's rating, not the estimate";
    EXPECT_EQ(record->Outcome("0badcafe"), true);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(Pending(), "");
}

TEST_F(ServerPuzzleRecordTest, AnOutcomeTheServerDidNotTakeIsSaidKeptAndSentAgainInOrder) {
    auto record = NewRecord();
    replies = {Answer("1500\t350\t1\r\n\r\n")};
    record->Start();
    bodies.clear();
    // No reply is queued, so this post gets NoReply. The failure is said once, the outcome is kept
    // as pending, and one retry is asked for after RetryMs.
    record->Keep("0badcafe", false, {1400, 300, 0.06});
    EXPECT_EQ(said, std::vector<std::string>{
                        "Não foi possível guardar o resultado do exercício no servidor. Ele fica "
                        "guardado neste computador e será enviado de novo."});
    EXPECT_EQ(record->Outcome("0badcafe"), false) << "the trainer goes on with it";
    EXPECT_EQ(record->Rating().rating, 1400) << "the estimate until the server answers";
    EXPECT_EQ(Pending(), "0badcafe:0") << "kept on this machine";
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, ServerPuzzleRecord::RetryMs);

    // Another outcome while the retry waits goes with it, in its turn, and nothing is said again.
    record->Keep("1a2b3c4d", true, {1450, 280, 0.06});
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Pending(), "0badcafe:0,1a2b3c4d:1");
    // One reply for each pending outcome, oldest first. Each reply carries the standing, so the
    // last one (1520) is the rating left.
    replies = {Answer("1480\t300\t1\r\n0badcafe:0\r\n"),
               Answer("1520\t280\t1\r\n0badcafe:0,1a2b3c4d:1\r\n")};
    RunLater();
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          "txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=0&",
                          "txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=0&",
                          "txtcod=15&act=guardar&txtexercicio=1a2b3c4d&txtresolvido=1&"}));
    EXPECT_EQ(record->Rating().rating, 1520);
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(said.back(), "Os resultados dos exercícios foram guardados no servidor.");
    EXPECT_TRUE(later.empty());
}

TEST_F(ServerPuzzleRecordTest, AWindowClosedBeforeTheServerTookAnOutcomeLeavesItToTheNext) {
    {
        auto record = NewRecord();
        record->Start();
        record->Keep("0badcafe", true, {1600, 300, 0.06});
    }
    EXPECT_EQ(Pending(), "0badcafe:1");
    // The first record's retry is dropped without running, since its record no longer exists.
    later.clear();
    bodies.clear();
    auto record = NewRecord();
    // Only one reply is queued. The new record sends the pending outcome first and takes that
    // reply as its standing, so no act=ler read is posted.
    replies = {Answer("1580\t300\t1\r\n0badcafe:1\r\n")};
    record->Start();
    EXPECT_EQ(
        bodies,
        std::vector<std::string>{"txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=1&"})
        << "sent first; its reply is the standing, read no more";
    EXPECT_EQ(record->Rating().rating, 1580);
    EXPECT_EQ(Pending(), "");
}

TEST_F(ServerPuzzleRecordTest, RefusalsAreActedOnByTheirReason) {
    auto record = NewRecord();
    replies = {Answer("1500\t350\t1\r\n\r\n")};
    record->Start();

    // Too many at once: tried again after the server's minute.
    replies = {Refused(429, "too many puzzle outcomes in a minute")};
    record->Keep("0badcafe", true, {1600, 300, 0.06});
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, ServerPuzzleRecord::FloodRetryMs);

    // A puzzle the server does not have is dropped; the next goes on.
    replies = {Refused(404, "no such puzzle")};
    RunLater();
    EXPECT_EQ(Pending(), "");
    EXPECT_TRUE(later.empty());

    // Without a session only a new login helps: said, kept, not tried again here.
    replies = {Refused(403, kNoSessionRefusal)};
    said.clear();
    record->Keep("1a2b3c4d", false, {1450, 300, 0.06});
    EXPECT_EQ(said, std::vector<std::string>{
                        "O servidor não reconhece mais a sua sessão. Os resultados dos exercícios "
                        "ficam guardados neste computador e serão enviados quando você conectar "
                        "de novo e abrir os exercícios pela central."});
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(Pending(), "1a2b3c4d:0");
}

TEST_F(ServerPuzzleRecordTest, AnOutcomeKeptWhileARequestWaitsIsSentOnceInItsTurn) {
    auto record = NewRecord();
    replies = {Answer("1500\t350\t1\r\n\r\n")};
    record->Start();
    bodies.clear();
    // The request waits with the window's events running: another puzzle ends meanwhile.
    duringPost = [&] { record->Keep("1a2b3c4d", true, {1550, 300, 0.06}); };
    replies = {Answer("1450\t300\t1\r\n0badcafe:0\r\n"),
               Answer("1500\t290\t1\r\n0badcafe:0,1a2b3c4d:1\r\n")};
    record->Keep("0badcafe", false, {1450, 300, 0.06});
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          "txtcod=15&act=guardar&txtexercicio=0badcafe&txtresolvido=0&",
                          "txtcod=15&act=guardar&txtexercicio=1a2b3c4d&txtresolvido=1&"}));
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(record->Outcome("1a2b3c4d"), true);
}

TEST_F(ServerPuzzleRecordTest, ADamagedSettingOfWaitingOutcomesIsDropped) {
    // A pending value the record cannot read as id:outcome pairs. It is dropped, so Start posts
    // only the read.
    settings.SetValue(QStringLiteral("exercicios.pendentes.15"), QStringLiteral("xyz:1,"));
    auto record = NewRecord();
    replies = {Answer("1500\t350\t1\r\n\r\n")};
    record->Start();
    EXPECT_EQ(bodies, std::vector<std::string>{"txtcod=15&act=ler&"});
}

} // namespace
