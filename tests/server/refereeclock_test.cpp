// The server's clock of a game: the time arithmetic on its own, then the time-outs the game
// pages decide with a clock the test moves.

#include "olderlayout.h"
#include "pagesfixture.h"
#include "randomgame.h"
#include "refereeclock.h"
#include "requestbodies.h"
#include "squarealphabet.h"
#include "waitingread.h"
#include "waitingreads.h"

#include <cstdio>

using namespace std::chrono_literals;

namespace {

constexpr int White = 0;
constexpr int Black = 1;

/// A game whose white moved at 0 (relay line 0), the move reaching black at `delivered`.
RefereeClock BlackToMove(TimeControl control, long long delivered = 0) {
    RefereeClock clock(control);
    clock.MoveMade(White, 0, 0);
    clock.Delivered(Black, 1, delivered);
    return clock;
}

} // namespace

TEST(RefereeClock, AMoveAddsTheIncrementAndStartsTheOpponentsClockOnDelivery) {
    RefereeClock clock = BlackToMove({600'000, 5'000}, 400);
    EXPECT_EQ(clock.Running(400), Black);
    EXPECT_EQ(clock.LeftMs(White, 400), 605'000) << "white's first move cost nothing";
    clock.MoveMade(Black, 1, 10'400);
    EXPECT_EQ(clock.LeftMs(Black, 10'400), 595'000);
    EXPECT_EQ(clock.Running(10'400), std::nullopt) << "the move has not reached white yet";
    clock.Delivered(White, 2, 11'000);
    EXPECT_EQ(clock.LeftMs(White, 12'000), 604'000);
    EXPECT_EQ(clock.Reply(12'000),
              (ClockReply{{600'000, 5'000}, 604'000, 595'000, ClockReply::WhiteRunning}));
}

TEST(RefereeClock, TheTimeRunsOutExactlyAtTheBoundary) {
    // A minute for black: a move at 0.05 s left is in time; at zero the time is over.
    struct Case {
        long long at;
        std::optional<int> out;
    } cases[] = {{59'950, std::nullopt}, {59'999, std::nullopt}, {60'000, Black}, {600'000, Black}};
    for (const Case &c : cases)
        EXPECT_EQ(BlackToMove({60'000, 0}).OutOfTime(c.at), c.out) << c.at;
    RefereeClock clock = BlackToMove({60'000, 2'000});
    clock.MoveMade(Black, 1, 59'950);
    EXPECT_EQ(clock.LeftMs(Black, 59'950), 2'050);
    EXPECT_EQ(clock.OutOfTime(59'950), std::nullopt);
}

TEST(RefereeClock, WithoutALimitItOnlyCountsTheTimeUsed) {
    RefereeClock clock = BlackToMove({}, 0);
    EXPECT_EQ(clock.OutOfTime(100'000'000), std::nullopt);
    EXPECT_EQ(clock.Reply(90'000), (ClockReply{{}, 0, 90'000, ClockReply::BlackRunning}));
    clock.Stop(95'000);
    EXPECT_EQ(clock.Reply(200'000), (ClockReply{{}, 0, 95'000, ClockReply::NoneRunning}));
}

TEST(RefereeClock, OnlyTheReadersOwnDeliveryStartsItsClockAndADroppedReaderStillLosesTime) {
    RefereeClock clock(TimeControl{60'000, 0});
    clock.MoveMade(White, 4, 1'000);
    clock.Delivered(White, 5, 1'200); // white reads back its own move
    clock.Delivered(Black, 4, 1'300); // a read that stops before the move
    EXPECT_EQ(clock.Running(1'500), std::nullopt);
    // Black never reads: its clock starts DeliveryGraceMs after the move was stored.
    EXPECT_EQ(clock.Running(1'000 + RefereeClock::DeliveryGraceMs), Black);
    EXPECT_EQ(clock.LeftMs(Black, 11'000 + RefereeClock::DeliveryGraceMs), 50'000);
    // A server that cannot tell who reads starts it at the first read that returns the move.
    RefereeClock unknown(TimeControl{60'000, 0});
    unknown.MoveMade(White, 4, 1'000);
    unknown.Delivered(std::nullopt, 5, 1'200);
    EXPECT_EQ(unknown.LeftMs(Black, 2'200), 59'000);
}

TEST(RefereeClock, TheServersClockGoingBackChargesNothing) {
    RefereeClock clock = BlackToMove({60'000, 0}, 5'000);
    EXPECT_EQ(clock.LeftMs(Black, 1'000), 60'000);
}

TEST(RefereeClock, TimeTheServerWasAwayIsChargedToNobody) {
    // Black's clock ran from 1 s to the last heartbeat at 5 s; the server came back at 65 s.
    RefereeClock clock = BlackToMove({60'000, 0}, 1'000);
    clock.Pause(5'000, 65'000);
    EXPECT_EQ(clock.LeftMs(Black, 65'000), 56'000);
    EXPECT_EQ(clock.Running(65'000), std::nullopt) << "the move reaches black again first";
    EXPECT_EQ(clock.LeftMs(Black, 70'000 + RefereeClock::DeliveryGraceMs), 51'000);
    // Before the first move, white's minute is moved on by the time away.
    RefereeClock waiting(TimeControl{});
    waiting.Started(0);
    waiting.Pause(50'000, 150'000);
    EXPECT_FALSE(waiting.FirstMoveOverdue(159'999));
    EXPECT_TRUE(waiting.FirstMoveOverdue(160'000));
}

TEST(RefereeClock, EachSidesFirstMoveIsDueWithinAMinute) {
    RefereeClock clock(TimeControl{});
    clock.Started(0);
    EXPECT_FALSE(clock.FirstMoveOverdue(RefereeClock::FirstMoveMs - 1));
    EXPECT_TRUE(clock.FirstMoveOverdue(RefereeClock::FirstMoveMs));
    // Black's minute runs on its own clock: from the moment white's move reaches it.
    clock.MoveMade(White, 0, 30'000);
    clock.Delivered(Black, 1, 31'000);
    EXPECT_FALSE(clock.FirstMoveOverdue(31'000 + RefereeClock::FirstMoveMs - 1));
    EXPECT_TRUE(clock.FirstMoveOverdue(31'000 + RefereeClock::FirstMoveMs));
    clock.MoveMade(Black, 1, 40'000);
    EXPECT_FALSE(clock.FirstMoveOverdue(1'000'000)) << "later moves have no such limit";
}

TEST(RefereeClock, ItsEndIsWhenTheSideToMoveRunsOutOrAFirstMoveIsOverdue) {
    RefereeClock waiting({60'000, 0}, 30'000);
    EXPECT_EQ(waiting.EndsAt(), std::nullopt) << "no game started";
    waiting.Started(1'000);
    EXPECT_EQ(waiting.EndsAt(), 31'000) << "white's first move";
    // Black's first move is due on its own clock, which starts on delivery.
    RefereeClock first({60'000, 0}, 30'000);
    first.MoveMade(White, 0, 0);
    EXPECT_EQ(first.EndsAt(), RefereeClock::DeliveryGraceMs + 30'000) << "not delivered";
    first.Delivered(Black, 1, 500);
    EXPECT_EQ(first.EndsAt(), 30'500);
    RefereeClock limited = BlackToMove({60'000, 2'000}, 400);
    limited.MoveMade(Black, 1, 10'400);
    limited.Delivered(White, 2, 11'000);
    EXPECT_EQ(limited.EndsAt(), 11'000 + 62'000) << "white's base, its increment, its used 0";
    RefereeClock unlimited = BlackToMove({}, 400);
    unlimited.MoveMade(Black, 1, 10'400);
    EXPECT_EQ(unlimited.EndsAt(), std::nullopt);
    limited.Stop(12'000);
    EXPECT_EQ(limited.EndsAt(), std::nullopt);
}

class RefereeClockPagesTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
    }

    /// A game Ana invited Bia to with `control` ("" for none), accepted and started.
    void StartGame(const std::string &control) {
        const TimeControl agreed = *ParseTimeControl(control);
        ASSERT_EQ(presencePages.Games(RequestBody::Invite(ana, bia, agreed)).body, "OK");
        number = database.OpenGamesOf(ana).at(0).number;
        ASSERT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::Accepted, agreed)).body,
                  "OK");
        ASSERT_EQ(presencePages.Games(RequestBody::Start(number, StartStep::WindowStarted)).body,
                  "OK");
        ASSERT_EQ(database.Game(number)->control, agreed);
        file = std::to_string(number) + ".txt";
    }
    PageReply Append(const std::string &line) {
        return relay.Append("arq=" + file + "&msg=" + line + "&");
    }
    /// A relay read from the start by `reader` (0 white, 1 black).
    void Read(int reader) { relay.Read("arq=" + file + "&indexpos=0&", reader); }
    std::string Clock(bool white) { return game.Clock(RequestBody::Clock(file, white)).body; }
    std::string Poll(bool white) { return game.Poll(RequestBody::Poll(file, white)).body; }
    /// A claim that the side with `winnerWhite`'s colour won on time (the window whose time
    /// ran out sends it, naming the other side).
    PageReply Claim(bool winnerWhite) {
        return game.TimeOver(RequestBody::TimeOver(file, !winnerWhite, "13/12/2026", "15:00:00"));
    }

    int ana = 0;
    int bia = 0;
    int number = 0;
    std::string file;
};

TEST_F(RefereeClockPagesTest, AClaimCountsOnlyOnceTheServersClockSaysTheTimeIsUp) {
    StartGame("60+0");
    // Both sides have moved: a side that never moved would have the game aborted.
    for (const char *line : {"0-PLAY-D2D4-0", "1-PLAY-D7D5-0", "0-PLAY-E2E4-0"})
        ASSERT_EQ(Append(line).body, "OK");
    clock.Advance(700ms);
    Read(Black);
    EXPECT_EQ(Clock(true), "60+0|60000|60000|2");
    clock.Advance(59'999ms);
    // Black's window, its own clock jumped ahead, claims white won: refused, nothing changes.
    EXPECT_EQ(Claim(true).status, 409);
    EXPECT_EQ(Poll(true), "");
    EXPECT_EQ(Clock(false), "60+0|60000|1|2");
    clock.Advance(1ms);
    EXPECT_EQ(Claim(false).status, 409) << "the claim names the wrong loser";
    EXPECT_EQ(Claim(true).body, "OK");
    EXPECT_EQ(Claim(true).body, "OK") << "a repeated claim finds the same result";
    EXPECT_EQ(database.Game(number)->result, 1);
    EXPECT_EQ(Poll(true), "150||1|tempo");
    EXPECT_EQ(Poll(false), "150||1|tempo");
    EXPECT_EQ(Clock(true), "60+0|60000|0|0");
    EXPECT_EQ(Append("1-PLAY-E7E5-1000").status, 409);
}

TEST_F(RefereeClockPagesTest, ThePollEndsAGameWhoseTimeRanOutAndALateMoveIsRefused) {
    StartGame("60+2");
    for (const char *line : {"0-PLAY-D2D4-0", "1-PLAY-D7D5-0", "0-PLAY-E2E4-0"})
        ASSERT_EQ(Append(line).body, "OK");
    // Black's connection dropped: its clock starts anyway, and runs out.
    clock.Advance(std::chrono::milliseconds(RefereeClock::DeliveryGraceMs) + 64'000ms);
    const PageReply late = Append("1-PLAY-E7E5-500");
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(late.refusal, "game closed: the time ran out");
    EXPECT_EQ(Poll(false), "150||1|tempo");
    EXPECT_EQ(database.Game(number)->timedOut, true);
}

TEST_F(RefereeClockPagesTest, ATimeOutAgainstASideThatCannotMateIsADraw) {
    StartGame("60+0");
    // A random game that leaves white a bare king against black's queen, black to move.
    for (const ScriptedLine &scripted : RandomGame(4, 181))
        ASSERT_EQ(Append(scripted.line).body, "OK") << scripted.line;
    Read(Black);
    clock.Advance(60'000ms);
    EXPECT_EQ(Poll(true), "150||0|tempo") << "white could never mate: a draw, on time";
    EXPECT_EQ(Claim(false).status, 409) << "white's time did not run out";
    EXPECT_EQ(Claim(true).body, "OK") << "black's did, and the game is drawn";
    EXPECT_EQ(database.Game(number)->result, 0);
    EXPECT_TRUE(database.Game(number)->timedOut);
}

TEST_F(RefereeClockPagesTest, AGameWhoseSideNeverMovedIsAbortedWhateverEndsIt) {
    {
        SCOPED_TRACE("black's time runs out before its first move");
        StartGame("30+0");
        ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
        Read(Black);
        clock.Advance(31'000ms);
        EXPECT_EQ(Poll(true), "150||3|abortada");
        EXPECT_FALSE(database.Game(number)->timedOut);
    }
    for (const auto &lines : std::vector<std::vector<std::string>>{
             {"0-ABANDON-"},
             {"0-PLAY-E2E4-0", "1-ABANDON-"},
             {"0-EMPATE-", "1-ACEITOEMPATE-"},
         }) {
        SCOPED_TRACE(lines.back());
        StartGame("");
        for (const std::string &line : lines)
            ASSERT_EQ(Append(line).body, "OK") << line;
        EXPECT_EQ(Poll(true), "150||3|abortada");
        EXPECT_EQ(Poll(false), "150||3|abortada");
    }
}

TEST_F(RefereeClockPagesTest, UsedTimesInPlayLinesAreAdvisoryAndAGameWithoutAClockNeverTimesOut) {
    StartGame("");
    // The first moves are made at once: a first move late by a minute aborts the game.
    ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
    ASSERT_EQ(Append("1-PLAY-E7E5-0").body, "OK");
    ASSERT_EQ(Append("0-PLAY-G1F3-99999999999").body, "OK");
    Read(Black);
    clock.Advance(5h);
    ASSERT_EQ(Append("1-PLAY-B8C6--7").body, "OK");
    EXPECT_EQ(Clock(true), "|0|18000000|0");
    EXPECT_EQ(Claim(false).status, 409);
    EXPECT_EQ(Poll(true), "");
}

TEST_F(RefereeClockPagesTest, TheClockSurvivesARestartOfTheServer) {
    StartGame("300+5");
    ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
    clock.Advance(1s);
    Read(Black);
    clock.Advance(10s);
    ASSERT_EQ(Append("1-PLAY-E7E5-0").body, "OK");
    clock.Advance(20s);
    // A fresh referee rebuilds from the stored lines and their times; the moments the moves
    // reached their readers are not stored, so each clock is taken to have started at the
    // latest, DeliveryGraceMs after the move (black used 11 s - 3 s, white 20 s - 3 s).
    GameReferee restarted(database, clock);
    GamePages pages(database, restarted);
    EXPECT_EQ(pages.Clock(RequestBody::Clock(file, true)).body, "300+5|288000|297000|1");
}

TEST_F(RefereeClockPagesTest, AResentUsedTimeTheClockCannotSupportIsReplacedByTheServersFigure) {
    StartGame("300+0");
    ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
    Read(Black);
    clock.Advance(10s);
    ASSERT_EQ(Append("1-PLAY-E7E5-10000").body, "OK");
    const struct {
        const char *used;
        const char *passedOn;
    } cases[] = {
        {"31622400000", "10000"}, // 366 days
        {"-5", "10000"},
        {"14000", "14000"}, // within the margin: the window counts from its own reading
        {"9000", "9000"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(game.SetMove("txtcod=" + file +
                               "&txtid=2&txtply=E7E5&txttime=" + std::string(c.used) + "&txttab=#&")
                      .body,
                  "OK")
            << c.used;
        EXPECT_EQ(Poll(true), "1|" + EncodeSquarePair("E7E5") + "|" + c.passedOn) << c.used;
    }
}

TEST_F(RefereeClockPagesTest, SettingTheMachinesTimeNeitherChargesNorGivesBackTime) {
    StartGame("60+0");
    ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
    Read(Black);
    using TimeOfDayStep = std::chrono::system_clock::duration;
    for (const TimeOfDayStep step : {TimeOfDayStep(2h), TimeOfDayStep(-3h)}) {
        clock.StepTimeOfDay(step);
        clock.Advance(1s);
    }
    EXPECT_EQ(Clock(true), "60+0|60000|58000|2");
    EXPECT_EQ(Poll(true), "");
    EXPECT_EQ(Append("1-PLAY-E7E5-0").body, "OK");
}

TEST_F(RefereeClockPagesTest, TheClockPageServesOnlyItsGame) {
    StartGame("");
    EXPECT_EQ(game.Clock("txtcod=9999.txt&txtid=1&").status, 404);
    EXPECT_EQ(game.Clock("txtcod=" + file + "&txtid=3&").status, 400);
    EXPECT_EQ(Clock(true), "|0|0|0");
}

TEST(RefereeClockUpgrade, GamesOfAFileWithoutClocksGoOnWithoutALimit) {
    const std::string path = ::testing::TempDir() + "/xadrez-clock-upgrade.db";
    std::remove(path.c_str());
    int number = 0;
    {
        GameDatabase current;
        ASSERT_TRUE(current.Open(path)) << current.ErrorText();
        int white = 0;
        int black = 0;
        ASSERT_EQ(current.AddUser("ana", "Ana", "-", &white), GameDatabase::Outcome::Done);
        ASSERT_EQ(current.AddUser("bia", "Bia", "-", &black), GameDatabase::Outcome::Done);
        ASSERT_EQ(current.CreateStartedGame(white, black, &number), GameDatabase::Outcome::Done);
        ASSERT_EQ(current.AppendRelayLine(number, "0-PLAY-E2E4-0"), GameDatabase::Outcome::Done);
    }
    {
        // Back to the layout before clocks.
        ASSERT_TRUE(MakeOlderLayout(path, 4));
    }
    GameDatabase database;
    ASSERT_TRUE(database.Open(path)) << database.ErrorText();
    EXPECT_EQ(database.Game(number)->control, TimeControl{});
    FakeClock clock;
    GameReferee referee(database, clock);
    RelayPages relay(database, referee);
    EXPECT_EQ(relay.Append("arq=" + std::to_string(number) + ".txt&msg=1-PLAY-E7E5-0&").body, "OK");
    EXPECT_EQ(referee.ClockOf(number), (ClockReply{}));
    std::remove(path.c_str());
}

TEST_F(RefereeClockPagesTest, ATimeOutDueWhileReadersWaitWakesThemAndTheirReadSaysSo) {
    StartGame("60+0");
    WaitingReads waiting(clock, {}, [this](int game) { return referee.ClockEndDue(game); });
    referee.NotifyTo(&waiting);
    std::vector<WaitingReads::Wake> woken;
    const auto hold = [&] {
        return waiting.Hold({number, White}, waiting.Version(number), clock.Now() + 2min,
                            [&woken](WaitingReads::Wake why) { woken.push_back(why); });
    };
    ASSERT_EQ(hold(), WaitingReads::Held::Yes);
    ASSERT_EQ(Append("0-PLAY-E2E4-0").body, "OK");
    EXPECT_EQ(woken, std::vector{WaitingReads::Wake::News}) << "a line is news";
    clock.Advance(700ms);
    Read(Black);
    const std::string waitingRead = "arq=" + file + "&indexpos=1&espera=25&";
    EXPECT_EQ(relay.Read(waitingRead, White).headers.size(), 0u) << "nothing for the pages";

    // White waits for black's move; black's minute runs out while it waits.
    ASSERT_EQ(hold(), WaitingReads::Held::Yes);
    clock.Advance(59'999ms);
    waiting.WakeDue();
    EXPECT_EQ(woken.size(), 1u);
    clock.Advance(1ms);
    waiting.WakeDue();
    EXPECT_EQ(woken.size(), 2u);
    EXPECT_EQ(woken.back(), WaitingReads::Wake::News);
    const PageReply read = relay.Read(waitingRead, White);
    EXPECT_EQ(read.body, "<NOT>");
    ASSERT_EQ(read.headers.size(), 1u);
    EXPECT_EQ(read.headers[0].first, WaitingRead::NewsHeader);
    EXPECT_EQ(read.headers[0].second, WaitingRead::GameNews);
    // Black never moved, so its time running out aborts the game: news all the same.
    EXPECT_EQ(Poll(true), "150||3|abortada");
    // A peer that asks for no wait reads exactly as before.
    EXPECT_EQ(relay.Read("arq=" + file + "&indexpos=1&", White).headers.size(), 0u);
}
